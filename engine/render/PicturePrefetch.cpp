// Decoding the pictures a screen is about to use on worker threads, ahead of the texture cache.
#include "engine/render/PicturePrefetch.h"

#include "engine/io/Resources.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>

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
    // Not yet come to by its upload task: taken as it is, without waiting for the task.
    std::future<Decoded> own;
    if (auto claimed = claims_.find(name); claimed != claims_.end()) {
        const std::shared_ptr<Claim> claim = claimed->second;
        claims_.erase(claimed);
        std::lock_guard<std::mutex> lock(claim->lock);
        if (!claim->byTask) {
            claim->byTake = true;
            own = std::move(claim->decoding);
        }
    }
    Decoded decoded;
    try {
        decoded = own.valid() ? own.get() : it->second.get();
    } catch (const std::future_error&) {
        // Its upload was dropped unrun.
        started_.erase(it);
        return nullptr;
    }
    started_.erase(it);
    if (!decoded.pixels) {
        return nullptr;
    }
    Ref<Texture> texture = Texture::fromDecoded(std::move(decoded.fileBytes), std::move(*decoded.pixels), name);
    if (texture && decoded.handle) {
        texture->setRendererHandle(std::move(decoded.handle));
        // The driver has its own copy; a picture from a file can be decoded again if ever needed.
        texture->releasePixels();
    }
    return texture;
}

std::vector<std::function<void()>> PicturePrefetch::uploadsAhead(Uploader upload,
                                                                 std::function<void()> whileWaiting) {
    std::vector<std::function<void()>> tasks;
    auto uploader = std::make_shared<Uploader>(std::move(upload));
    auto idle = std::make_shared<std::function<void()>>(std::move(whileWaiting));
    for (auto& [name, decoding] : started_) {
        // The decoding goes to the task, and `take` waits for the task instead, unless it comes
        // first.
        auto claim = std::make_shared<Claim>();
        claim->decoding = std::move(decoding);
        claims_[name] = claim;
        auto done = std::make_shared<std::promise<Decoded>>();
        decoding = done->get_future();
        tasks.emplace_back([claim, done, uploader, idle] {
            {
                std::lock_guard<std::mutex> lock(claim->lock);
                if (claim->byTake) {
                    return;
                }
                claim->byTask = true;
            }
            try {
                if (*idle && claim->decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                    (*idle)();
                }
                Decoded decoded = claim->decoding.get();
                if (decoded.pixels && !decoded.handle) {
                    decoded.handle = (*uploader)(*decoded.pixels);
                }
                done->set_value(std::move(decoded));
            } catch (...) {
                done->set_exception(std::current_exception());
            }
        });
    }
    return tasks;
}

bool PicturePrefetch::isStarted(std::string_view name) const {
    return started_.find(name) != started_.end();
}

void PicturePrefetch::clear() {
    // A future of std::async waits for its worker when it goes.
    started_.clear();
    claims_.clear();
}

} // namespace engine
