#pragma once

/// A player that plays the game through the engine's touch dispatch, as a finger would: it looks
/// at the running scene and queues touches in frame pixels. Main thread only.
class Bot {
public:
    virtual ~Bot() = default;
    /// Called once before each frame step: looks at the screen and queues this frame's input.
    virtual void beforeFrame() = 0;
};
