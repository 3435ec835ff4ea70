// Decoding the pictures a screen is about to use on worker threads, ahead of the texture cache.
#include "engine/render/PicturePrefetch.h"

#include "engine/io/Resources.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

PicturePrefetch& PicturePrefetch::shared() {
    static PicturePrefetch prefetch;
    return prefetch;
}

PicturePrefetch::~PicturePrefetch() {
    clear();
}

void PicturePrefetch::start(std::initializer_list<std::string_view> names) {
    // SDL_image sets its PNG decoder up on first use, which is not safe on two threads at once.
    IMG_Init(IMG_INIT_PNG);
    for (std::string_view name : names) {
        if (TextureCache::shared().find(name) != nullptr || isStarted(name)) {
            continue;
        }
        // Found here, on the main thread, so that the names a screen reads are logged in its order.
        std::string where = Resources::locate(name);
        if (where.empty()) {
            continue;
        }
        started_.emplace(std::string(name), std::async(std::launch::async, [where = std::move(where)] {
                             Decoded decoded;
                             if (auto bytes = Resources::readLocated(where)) {
                                 decoded.fileBytes = std::move(*bytes);
                                 decoded.pixels = Texture::decodePixels(decoded.fileBytes);
                             }
                             // SDL keeps an error message per thread (a broken picture sets one);
                             // a thread SDL did not start must free it itself.
                             SDL_TLSCleanup();
                             return decoded;
                         }));
    }
}

Ref<Texture> PicturePrefetch::take(std::string_view name) {
    auto it = started_.find(name);
    if (it == started_.end()) {
        return nullptr;
    }
    Decoded decoded = it->second.get();
    started_.erase(it);
    if (!decoded.pixels) {
        return nullptr;
    }
    return Texture::fromDecoded(std::move(decoded.fileBytes), std::move(*decoded.pixels), name);
}

bool PicturePrefetch::isStarted(std::string_view name) const {
    return started_.find(name) != started_.end();
}

void PicturePrefetch::clear() {
    // A future of std::async waits for its worker when it goes.
    started_.clear();
}

} // namespace engine
