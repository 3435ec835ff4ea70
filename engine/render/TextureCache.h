#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// Pictures loaded once by name and shared. Names are resource names, found through `Resources`.
/// Main thread only.
class TextureCache {
public:
    static TextureCache& shared();

    /// The texture of the picture file `name`, loaded on first use. Null (after one line in the game's log)
    /// when the file is missing or cannot be decoded; a miss is not cached, so a file that appears
    /// later is found. The cache owns the texture; the pointer is valid until it is removed from
    /// the cache and nobody else holds a share.
    Texture* addImage(std::string_view name);
    /// The cached texture of `name`, or null, with no loading.
    Texture* find(std::string_view name) const;
    /// Puts a texture made in memory under `name` (replacing one of that name).
    void add(std::string name, Ref<Texture> texture);
    void remove(std::string_view name);
    /// Forgets every texture (those still held elsewhere live on).
    void removeAll();
    /// Releases every texture nothing but the cache holds: no sprite, frame, tile layer or particle
    /// system of any scene, and no sprite sheet's frames. The Director calls it when a scene has
    /// gone, so a screen's pictures (and their copies on the GPU) leave with the screen. Returns
    /// how many were released.
    std::size_t removeUnused();
    std::size_t size() const { return textures_.size(); }

private:
    std::map<std::string, Ref<Texture>, std::less<>> textures_;
};

} // namespace engine
