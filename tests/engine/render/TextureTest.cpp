// Picture decoding: every kind of PNG, bytes that are no PNG, and pictures too big refused early.
#include "engine/render/Texture.h"
#include "engine/io/DataFaults.h"

#include <SDL.h>
#include "fuzz/OversizedInputs.h"
#include "tests/support/ChildPeak.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

// A small picture in one of libpng's formats: its file's bytes, and the RGBA pixels it holds.
struct Written {
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> rgba;
};

constexpr int kW = 5;
constexpr int kH = 3;

std::uint8_t channel(int x, int y, int c) {
    return static_cast<std::uint8_t>(x * 50 + y * 70 + c * 30);
}

// Writes the picture with libpng's own writer (its default filters) in `format`: `alpha` gives
// each pixel's alpha where the format has any.
Written writePng(png_uint_32 format, std::uint8_t (*alpha)(int, int)) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = format;
    const bool gray = (format & PNG_FORMAT_FLAG_COLOR) == 0;
    const bool hasAlpha = (format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool wide = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
    const int channels = static_cast<int>(PNG_IMAGE_SAMPLE_CHANNELS(format));
    Written out;
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::uint8_t r = channel(x, y, 0);
            const std::uint8_t rgb[3] = {r, gray ? r : channel(x, y, 1), gray ? r : channel(x, y, 2)};
            const std::uint8_t a = hasAlpha ? alpha(x, y) : 255;
            for (int c = 0; c < channels; ++c) {
                const std::uint8_t v = c < (gray ? 1 : 3) ? rgb[c] : a;
                // 16-bit samples carry the 8-bit value in both bytes.
                samples.push_back(wide ? static_cast<std::uint16_t>(v * 257) : v);
            }
            out.rgba.insert(out.rgba.end(), {rgb[0], rgb[1], rgb[2], a});
        }
    }
    std::vector<std::uint8_t> bytes8(samples.begin(), samples.end());
    const void* buffer = wide ? static_cast<const void*>(samples.data()) : bytes8.data();
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(image, size, 0, buffer, 0, nullptr) == 0) {
        ADD_FAILURE() << image.message;
        return out;
    }
    out.file.resize(size);
    if (png_image_write_to_memory(&image, out.file.data(), &size, 0, buffer, 0, nullptr) == 0) {
        ADD_FAILURE() << image.message;
    }
    out.file.resize(size);
    return out;
}

std::uint8_t opaque(int, int) {
    return 255;
}

std::uint8_t seeThrough(int x, int y) {
    return static_cast<std::uint8_t>(x * 60 + y);
}

TEST(TextureDecoding, EveryKindOfPngDecodesToThePixelsItHolds) {
    struct Case {
        const char* what;
        png_uint_32 format;
        std::uint8_t (*alpha)(int, int);
    };
    const Case cases[] = {
        {"RGBA", PNG_FORMAT_RGBA, seeThrough},
        {"RGBA, every pixel opaque", PNG_FORMAT_RGBA, opaque},
        {"RGB", PNG_FORMAT_RGB, opaque},
        {"grey", PNG_FORMAT_GRAY, opaque},
        {"grey with alpha", PNG_FORMAT_GA, seeThrough},
        // 16 bits a channel (marked as linear light): read as SDL_image reads it, the high byte of
        // each sample.
        {"16-bit RGBA", PNG_FORMAT_LINEAR_RGB_ALPHA, opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Written png = writePng(c.format, c.alpha);
        std::optional<Texture::Pixels> decoded = Texture::decodePixels(png.file);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, kW);
        EXPECT_EQ(decoded->height, kH);
        EXPECT_EQ(decoded->rgba, png.rgba);
        EXPECT_EQ(decoded->opaque, c.alpha == opaque);

        Ref<Texture> texture = Texture::decode(png.file, "case.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->isOpaque(), c.alpha == opaque);
        // Released and decoded again from the kept bytes: the same pixels.
        EXPECT_TRUE(texture->releasePixels());
        EXPECT_EQ(texture->pixels(), png.rgba);
    }
}

// Only PNGs are pictures: a BMP that SDL_image would read, an SVG-looking text (which its reader
// leaks memory on) and a PNG cut short are each named as a fault.
TEST(TextureDecoding, BytesThatAreNoWholePngAreNamedAndGiveNoPicture) {
    Written cut = writePng(PNG_FORMAT_RGBA, seeThrough);
    cut.file.resize(cut.file.size() / 2);
    std::vector<std::uint8_t> bmp;
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        bmp.resize(4096);
        SDL_RWops* mem = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
        ASSERT_EQ(SDL_SaveBMP_RW(surface, mem, 0), 0);
        bmp.resize(static_cast<std::size_t>(SDL_RWtell(mem)));
        SDL_RWclose(mem);
        SDL_FreeSurface(surface);
    }
    const std::string svg = "<svg\xc9";
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"cut.png", cut.file, ""},
        {"picture.bmp", bmp, "not a PNG file"},
        {"picture.svg", {svg.begin(), svg.end()}, "not a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFaults::clear();
        EXPECT_FALSE(Texture::decodePixels(c.bytes).has_value());
        testing::internal::CaptureStderr();
        EXPECT_EQ(Texture::decode(c.bytes, c.name), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("texture: cannot decode ") + c.name + ": " + c.reason), std::string::npos)
            << err;
        EXPECT_TRUE(DataFaults::names(c.name));
    }
    DataFaults::clear();
}

// A header can claim up to a million pixels a side on a file of a few hundred bytes: such a file
// is refused before anything is made for it (its process stays small), whether its size is past
// the limits or past what its bytes could inflate to.
TEST(TextureDecoding, APictureTooBigToBeIsRefusedBeforeItsPixelsAreMade) {
    const struct {
        std::uint32_t w;
        std::uint32_t h;
        const char* reason;
    } cases[] = {
        {1000000, 1000000, "it is 1000000 x 1000000 pixels, more than a picture may be"},
        {16385, 16, "it is 16385 x 16 pixels, more than a picture may be"},
        {16384, 4096, "it is 16384 x 4096 pixels, more than a picture may be"},
        {4096, 4096, "cannot hold 4096 x 4096 pixels"},
        {16384, 64, "cannot hold 16384 x 64 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::vector<std::uint8_t> png = oversized::pngClaiming(c.w, c.h);
        const testsupport::ChildRun run = testsupport::inChild([&] {
            EXPECT_FALSE(Texture::decodePixels(png).has_value());
            (void)Texture::decode(png, "huge.png");
            std::fprintf(stderr, "%s", DataFaults::names("huge.png") ? "named" : "not named");
        });
        ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
        EXPECT_EQ(run.stderrText.rfind("texture: cannot decode huge.png: ", 0), 0u) << run.stderrText;
        EXPECT_NE(run.stderrText.find(std::string(c.reason) + "\nnamed"), std::string::npos) << run.stderrText;
        EXPECT_LT(run.peakKiB, testsupport::kPeakLimitKiB);
    }
    // A picture its bytes can hold is read as always.
    const std::vector<std::uint8_t> small = oversized::pngClaiming(64, 2);
    const std::optional<Texture::Pixels> pixels = Texture::decodePixels(small);
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->width, 64);
}

} // namespace
} // namespace engine
