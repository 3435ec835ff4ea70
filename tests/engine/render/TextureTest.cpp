#include "engine/render/Texture.h"
#include "engine/io/DataFaults.h"

#include <gtest/gtest.h>
#include <png.h>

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

TEST(TextureDecoding, ACutShortPngIsNamedAndGivesNoPicture) {
    Written png = writePng(PNG_FORMAT_RGBA, seeThrough);
    png.file.resize(png.file.size() / 2);
    DataFaults::clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Texture::decodePixels(png.file).has_value());
    EXPECT_EQ(Texture::decode(png.file, "cut.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("texture: cannot decode cut.png"), std::string::npos) << err;
    EXPECT_TRUE(DataFaults::names("cut.png"));
    DataFaults::clear();
}

} // namespace
} // namespace engine
