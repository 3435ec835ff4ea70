#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Pictures decoded ahead of need on worker threads: the pictures a screen is about to use decode
/// side by side, while the main thread goes on with other work, instead of one after the other
/// when the screen is built. `TextureCache::addImage` of a started picture takes its pixels,
/// waiting only for that picture's worker if it is still busy; the texture itself is made there,
/// on the main thread. Main thread only (the workers are its own), but for the upload tasks it
/// hands out (`uploadsAhead`), which run on whichever thread holds the GL context.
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

    /// Makes a picture's GPU copy from its pixels on the thread that runs the uploads (null when
    /// it cannot there).
    using Uploader = std::function<std::unique_ptr<Texture::Handle>(const Texture::Pixels&)>;
    /// Every picture started and not yet taken, as a task that waits for its decoding and hands
    /// its pixels to `upload`: a renderer's worker holding the GL context runs them while the main
    /// thread goes on, and `take` then gives each texture with its GPU copy made (and its pixels
    /// let go). A picture `take` asks for before its task has come to it is taken as it is, its
    /// task then doing nothing, so the main thread never waits for other pictures' uploads. A task
    /// dropped unrun leaves its picture to be loaded afresh by `addImage`.
    /// `whileWaiting`, when given, is called by a task about to wait for a picture still decoding,
    /// so that the thread running the tasks can use the wait.
    std::vector<std::function<void()>> uploadsAhead(Uploader upload, std::function<void()> whileWaiting = {});

private:
    // What a worker gives back: the file's bytes (kept by the texture) and their pixels.
    struct Decoded {
        std::vector<std::uint8_t> fileBytes;
        std::optional<Texture::Pixels> pixels;
        // Its GPU copy, when one was made ahead (`uploadsAhead`).
        std::unique_ptr<Texture::Handle> handle;
    };
    // A picture handed to an upload task: whichever of the task and `take` comes first has its
    // decoding.
    struct Claim {
        std::mutex lock;
        bool byTask = false;
        bool byTake = false;
        std::future<Decoded> decoding;
    };
    // For a picture handed to an upload task, the task's result.
    std::map<std::string, std::future<Decoded>, std::less<>> started_;
    std::map<std::string, std::shared_ptr<Claim>, std::less<>> claims_;
};

} // namespace engine
