#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// Work handed to the game's thread from any other thread. The host's own threads (a phone's
/// user-interface thread, where ad and remote-value callbacks arrive) must never touch the scene,
/// the store or the audio engine; they post the work here instead, and the director runs it at
/// the start of its next frame step, before that frame's input, on the thread that steps it.
///
/// `post`, `pending` and `isCurrent` may be called from any thread; `runPosted` and `dropPosted`
/// only on the game's thread.
class GameThread {
public:
    /// Queues `task` to run at the start of the next frame step. Tasks run in the order posted.
    static void post(std::function<void()> task);
    /// Runs every task posted so far, oldest first, and from then on takes the calling thread as
    /// the game's. A task that posts another leaves it for the next frame step.
    static void runPosted();
    /// Forgets the tasks not yet run (a fresh start for tests).
    static void dropPosted();
    /// Tasks waiting for the next frame step.
    static std::size_t pending();
    /// True on the thread that last ran the posted tasks (false everywhere before the first frame).
    static bool isCurrent();
};

} // namespace engine
