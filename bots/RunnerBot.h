#pragma once

#include "bots/Bot.h"
#include "engine/base/Vec2.h"

#include <vector>

class CoinGetLayer;

/// The `runner` bot: plays an action round through the same touch zones a finger uses. On the
/// how-to-play panel it chooses the buttons, as a player would; in the round it holds the right
/// button and taps the jump zone at gaps, walls and coins overhead.
class RunnerBot : public Bot {
public:
    /// Queues this frame's fingers when the running screen is an action stage.
    void beforeFrame() override;

    /// One finger's event, in design points.
    struct Finger {
        enum class Kind { Began, Moved, Ended };
        Kind kind = Kind::Began;
        int id = 0;
        engine::Vec2 at;
    };

    /// The finger ids the bot uses: one holds the movement button, one taps.
    static constexpr int kRunFinger = 11;
    static constexpr int kTapFinger = 12;

    /// What the fingers do before the next frame, looking at the stage as it stands.
    std::vector<Finger> decide(const CoinGetLayer& stage);

    /// Whether the runner should jump now: ground missing ahead, a wall ahead, or coins overhead.
    static bool wantsJump(const CoinGetLayer& stage);

private:
    void tap(std::vector<Finger>& fingers, engine::Vec2 at);

    engine::Vec2 tapAt_;
    float lastX_ = 0.0f;
    int stuckFrames_ = 0;
    bool runHeld_ = false;
    bool tapHeld_ = false;
};
