#include "engine/render/Texture.h"

#include "engine/io/DataFaults.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Textures are made on the main thread only.
std::uint64_t nextSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

// Copies any SDL surface into tightly packed RGBA bytes (R first in memory).
Ref<Texture> fromSurface(SDL_Surface* loaded, std::string_view sourceName) {
    if (!loaded) {
        DataFaults::report(sourceName,
                           "texture: cannot decode " + std::string(sourceName) + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        DataFaults::report(sourceName,
                           "texture: cannot convert " + std::string(sourceName) + ": " + SDL_GetError());
        return nullptr;
    }
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < h; ++y) {
        std::memcpy(bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4u,
                    src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, static_cast<std::size_t>(w) * 4u);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return Texture::create(w, h, std::move(bytes));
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
    return fromSurface(IMG_Load(path.c_str()), path);
}

Ref<Texture> Texture::decode(const std::vector<std::uint8_t>& fileBytes, std::string_view sourceName) {
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    return fromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, sourceName);
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), serial_(nextSerial()) {}

Texture::~Texture() = default;

bool Texture::isOpaque() const {
    if (opaque_ < 0) {
        opaque_ = 1;
        for (std::size_t i = 3; i < pixels_.size(); i += 4) {
            if (pixels_[i] != 255) {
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
    const std::uint8_t* p =
        pixels_.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace engine
