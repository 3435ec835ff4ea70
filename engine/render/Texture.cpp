#include "engine/render/Texture.h"

#include "engine/io/DataFaults.h"

#include <SDL.h>
#include <SDL_image.h>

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

// As `rgbaOf`, on the main thread: none, after reporting the fault, when it cannot.
std::optional<Texture::Pixels> reportedRgbaOf(SDL_Surface* loaded, std::string_view sourceName) {
    Failure failure;
    std::optional<Texture::Pixels> pixels = rgbaOf(loaded, failure);
    if (!pixels) {
        DataFaults::report(sourceName, std::string("texture: cannot ") + failure.step + " " +
                                           std::string(sourceName) + ": " + failure.reason);
    }
    return pixels;
}

SDL_Surface* surfaceOf(const std::vector<std::uint8_t>& fileBytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

} // namespace

Ref<Texture> Texture::create(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        return nullptr;
    }
    return makeRef<Texture>(width, height, std::move(rgba));
}

Ref<Texture> Texture::loadFile(const std::string& path) {
    std::optional<Pixels> pixels = reportedRgbaOf(IMG_Load(path.c_str()), path);
    return pixels ? create(pixels->width, pixels->height, std::move(pixels->rgba)) : nullptr;
}

Ref<Texture> Texture::decode(std::vector<std::uint8_t> fileBytes, std::string_view sourceName) {
    std::optional<Pixels> decoded = reportedRgbaOf(surfaceOf(fileBytes), sourceName);
    return decoded ? fromDecoded(std::move(fileBytes), std::move(*decoded), sourceName) : nullptr;
}

std::optional<Texture::Pixels> Texture::decodePixels(const std::vector<std::uint8_t>& fileBytes) {
    Failure ignored;
    return rgbaOf(surfaceOf(fileBytes), ignored);
}

Ref<Texture> Texture::fromDecoded(std::vector<std::uint8_t> fileBytes, Pixels decoded,
                                  std::string_view sourceName) {
    Ref<Texture> texture = create(decoded.width, decoded.height, std::move(decoded.rgba));
    if (texture) {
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
        std::optional<Pixels> decoded = reportedRgbaOf(surfaceOf(fileBytes_), sourceName_);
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
