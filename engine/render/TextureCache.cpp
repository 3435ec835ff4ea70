// The texture cache: pictures loaded once by resource name and shared.
#include "engine/render/TextureCache.h"

#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"
#include "engine/render/PicturePrefetch.h"

#include <string>

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(std::string_view name) {
    if (Texture* cached = find(name)) {
        return cached;
    }
    Ref<Texture> texture = PicturePrefetch::shared().take(name);
    if (!texture) {
        auto bytes = Resources::readBytes(name);
        if (!bytes) {
            DataFaults::report(name, "texture: no picture named " + std::string(name));
            return nullptr;
        }
        texture = Texture::decode(std::move(*bytes), name);
    }
    if (!texture) {
        return nullptr;
    }
    Texture* raw = texture.get();
    textures_.emplace(std::string(name), std::move(texture));
    return raw;
}

Texture* TextureCache::find(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::add(std::string name, Ref<Texture> texture) {
    textures_[std::move(name)] = std::move(texture);
}

void TextureCache::remove(std::string_view name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        textures_.erase(it);
    }
}

void TextureCache::removeAll() {
    textures_.clear();
    // Nor does a picture decoded ahead stay behind.
    PicturePrefetch::shared().clear();
}

std::size_t TextureCache::removeUnused() {
    return std::erase_if(textures_, [](const auto& entry) { return entry.second->refCount() == 1; });
}

} // namespace engine
