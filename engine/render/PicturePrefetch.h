#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <future>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Pictures decoded ahead of need on worker threads: the pictures a screen is about to use decode
/// side by side, while the main thread goes on with other work, instead of one after the other
/// when the screen is built. `TextureCache::addImage` of a started picture takes its pixels,
/// waiting only for that picture's worker if it is still busy; the texture itself is made there,
/// on the main thread. Main thread only (the workers are its own).
class PicturePrefetch {
public:
    static PicturePrefetch& shared();
    ~PicturePrefetch();

    /// Starts decoding each named picture that is neither cached nor started already. A name the
    /// resources do not hold is left for `addImage` to report, as without a prefetch.
    void start(std::initializer_list<std::string_view> names);
    /// The texture of `name` when it was started, waiting for its worker, after which it is
    /// forgotten. Null when it was not started or could not be read or decoded (the caller then
    /// loads it itself and reports why).
    Ref<Texture> take(std::string_view name);
    /// Whether `name` is started and not yet taken.
    bool isStarted(std::string_view name) const;
    /// Waits for every started picture and drops what they decoded.
    void clear();

private:
    // What a worker gives back: the file's bytes (kept by the texture) and their pixels.
    struct Decoded {
        std::vector<std::uint8_t> fileBytes;
        std::optional<Texture::Pixels> pixels;
    };
    std::map<std::string, std::future<Decoded>, std::less<>> started_;
};

} // namespace engine
