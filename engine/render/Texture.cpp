// The texture: decoding a picture file into RGBA pixels (with size limits), and its renderer copy.
#include "engine/render/Texture.h"

#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace engine {

namespace {

// Textures are made on the main thread only.
std::uint64_t nextSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

// What failed in turning a picture file into pixels, and SDL's reason (SDL keeps its errors per
// thread).
struct Failure {
    const char* step = "";
    std::string reason;
};

// A big picture's pixels go to fresh memory (a mapping of their own), whose pages the kernel
// would otherwise make one fault at a time as they are first written: made in one call they
// cost about 15 % less of the decoding (a millisecond for a 640 x 1252 picture). Nothing
// happens where the kernel cannot (before Linux 5.14).
void populatePages(void* start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
    if (end > first) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)start;
    (void)bytes;
#endif
}

// The largest picture decoded: as wide or tall as the largest texture GPUs take, and 16 million
// pixels (64 MiB of RGBA) in all; the game's largest picture has 0.8 million.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 24;
// Deflate makes at most 1,032 bytes of one: a file cannot hold more rows than this many times its
// own size, whatever its header says.
constexpr std::uint64_t kMaxInflation = 1032;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Why a PNG's header describes a picture that must not be decoded, before any buffer is made for
// it; empty when it may be. A broken or hostile header can claim any size up to a million pixels
// a side (libpng's own limit) on a file of a few hundred bytes.
std::string sizeRefusal(const std::vector<std::uint8_t>& fileBytes) {
    // The signature (8 bytes), then the IHDR chunk's length and type (8), then its fields.
    if (fileBytes.size() < 29 || std::memcmp(fileBytes.data() + 12, "IHDR", 4) != 0) {
        return {};
    }
    const std::uint32_t width = bigEndian32(fileBytes.data() + 16);
    const std::uint32_t height = bigEndian32(fileBytes.data() + 20);
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > kMaxSide || height > kMaxSide || std::uint64_t{width} * height > kMaxPixels) {
        return "it is " + size + ", more than a picture may be";
    }
    const unsigned depth = fileBytes[24];
    const unsigned channels = fileBytes[25] == 2 ? 3 : fileBytes[25] == 4 ? 2 : fileBytes[25] == 6 ? 4 : 1;
    // The fewest bytes its rows can inflate to: each row's filter byte and its samples.
    const std::uint64_t rows = std::uint64_t{height} * (1 + (std::uint64_t{width} * channels * depth + 7) / 8);
    if (rows > fileBytes.size() * kMaxInflation) {
        return "its " + std::to_string(fileBytes.size()) + " bytes cannot hold " + size;
    }
    return {};
}

bool allOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

// Decodes the bytes of a PNG file with libpng straight into packed RGBA (no surface, no
// conversion, no copy). None when libpng cannot, with its reason; also none, with no reason,
// for the files it would read differently from SDL_image (16-bit channels, which it takes as
// linear light, and a colour space other than sRGB, which it would convert): SDL_image's PNG
// reader decodes those as it always has.
std::optional<Texture::Pixels> pngPixels(const std::vector<std::uint8_t>& fileBytes, Failure& failure) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, fileBytes.data(), fileBytes.size()) == 0) {
        failure = {"decode", image.message};
        return std::nullopt;
    }
    if ((image.format & PNG_FORMAT_FLAG_LINEAR) != 0 || (image.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB) != 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Texture::Pixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    const std::size_t bytes = PNG_IMAGE_SIZE(image);
    out.rgba.reserve(bytes);
    populatePages(out.rgba.data(), bytes);
    out.rgba.resize(bytes);
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        failure = {"decode", image.message};
        return std::nullopt;
    }
    return out;
}

bool isPng(const std::vector<std::uint8_t>& fileBytes) {
    return fileBytes.size() >= 8 && png_sig_cmp(fileBytes.data(), 0, 8) == 0;
}

// Copies any SDL surface into tightly packed RGBA bytes (R first in memory), freeing it. Any
// thread; none, with what failed, when it cannot.
std::optional<Texture::Pixels> rgbaOf(SDL_Surface* loaded, Failure& failure) {
    if (!loaded) {
        failure = {"decode", IMG_GetError()};
        return std::nullopt;
    }
    // Pictures with an alpha channel decode as RGBA already: no converted copy is needed.
    SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != loaded) {
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        failure = {"convert", SDL_GetError()};
        return std::nullopt;
    }
    Texture::Pixels out;
    out.width = rgba->w;
    out.height = rgba->h;
    const auto rowBytes = static_cast<std::size_t>(out.width) * 4u;
    out.rgba.resize(rowBytes * static_cast<std::size_t>(out.height));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

SDL_Surface* surfaceOf(const std::vector<std::uint8_t>& fileBytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

// The pixels of a PNG file's bytes, and whether they are all opaque, worked out here on whichever
// thread decodes them. None, with what failed, when they cannot be decoded.
std::optional<Texture::Pixels> pixelsOf(const std::vector<std::uint8_t>& fileBytes, Failure& failure) {
    // Pictures are PNGs. SDL_image would also try a dozen other formats on anything else, and
    // some of its readers are less careful than libpng (an SVG-looking file leaks memory there).
    if (!isPng(fileBytes)) {
        failure = {"decode", "not a PNG file"};
        return std::nullopt;
    }
    // Checked here, so that SDL_image's reader (which decodes the files libpng's is not used for)
    // never sees such a header either.
    if (std::string refused = sizeRefusal(fileBytes); !refused.empty()) {
        failure = {"decode", std::move(refused)};
        return std::nullopt;
    }
    std::optional<Texture::Pixels> pixels = pngPixels(fileBytes, failure);
    if (!pixels && failure.reason.empty()) {
        pixels = rgbaOf(surfaceOf(fileBytes), failure);
    }
    if (pixels) {
        pixels->opaque = allOpaque(pixels->rgba);
    }
    return pixels;
}

// As `pixelsOf`, on the main thread: none, after reporting the fault, when it cannot.
std::optional<Texture::Pixels> reportedPixelsOf(const std::vector<std::uint8_t>& fileBytes,
                                                std::string_view sourceName) {
    Failure failure;
    std::optional<Texture::Pixels> pixels = pixelsOf(fileBytes, failure);
    if (!pixels) {
        DataFaults::report(sourceName, std::string("texture: cannot ") + failure.step + " " +
                                           std::string(sourceName) + ": " + failure.reason);
    }
    return pixels;
}

} // namespace

Ref<Texture> Texture::create(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        return nullptr;
    }
    return makeRef<Texture>(width, height, std::move(rgba));
}

Ref<Texture> Texture::decode(std::vector<std::uint8_t> fileBytes, std::string_view sourceName) {
    std::optional<Pixels> decoded = reportedPixelsOf(fileBytes, sourceName);
    return decoded ? fromDecoded(std::move(fileBytes), std::move(*decoded), sourceName) : nullptr;
}

std::optional<Texture::Pixels> Texture::decodePixels(const std::vector<std::uint8_t>& fileBytes) {
    Failure ignored;
    return pixelsOf(fileBytes, ignored);
}

Ref<Texture> Texture::fromDecoded(std::vector<std::uint8_t> fileBytes, Pixels decoded,
                                  std::string_view sourceName) {
    Ref<Texture> texture = create(decoded.width, decoded.height, std::move(decoded.rgba));
    if (texture) {
        texture->opaque_ = decoded.opaque ? 1 : 0;
        texture->fileBytes_ = std::move(fileBytes);
        texture->fileBytes_.shrink_to_fit();
        texture->sourceName_ = sourceName;
    }
    return texture;
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), serial_(nextSerial()) {}

Texture::~Texture() = default;

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (pixels_.empty() && !fileBytes_.empty()) {
        std::optional<Pixels> decoded = reportedPixelsOf(fileBytes_, sourceName_);
        if (decoded && decoded->width == width_ && decoded->height == height_) {
            pixels_ = std::move(decoded->rgba);
        }
    }
    return pixels_;
}

bool Texture::releasePixels() const {
    if (fileBytes_.empty() || pixels_.empty()) {
        return false;
    }
    // Worked out while the pixels are here: renderers ask on every frame.
    isOpaque();
    std::vector<std::uint8_t>().swap(pixels_);
    return true;
}

bool Texture::isOpaque() const {
    if (opaque_ < 0) {
        opaque_ = 1;
        const std::vector<std::uint8_t>& px = pixels();
        for (std::size_t i = 3; i < px.size(); i += 4) {
            if (px[i] != 255) {
                opaque_ = 0;
                break;
            }
        }
    }
    return opaque_ == 1;
}

Color4 Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {0, 0, 0, 0};
    }
    const std::vector<std::uint8_t>& px = pixels();
    if (px.empty()) {
        return {0, 0, 0, 0};
    }
    const std::uint8_t* p =
        px.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace engine
