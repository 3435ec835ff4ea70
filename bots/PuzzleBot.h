#pragma once

#include "bots/Bot.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <deque>
#include <random>

class GameLayer;

/// Plays puzzle rounds with one finger through the engine's touch dispatch, from the moment the
/// screen opens: it presses the how-to-play panel's OK when the panel shows, waits out the
/// countdown, plays until the time is up, and presses the result button once it has fully risen
/// and stood for a second. It reads the board the way a player looks at it, and acts only by
/// touches queued in frame pixels.
///
/// Policies: `Random` swipes random tiles in random directions, taps specials and drags the ring
/// to random cells at random moments (busy board or not); `Greedy` waits for the board to come to
/// rest and takes the swap or special that clears most tiles now, dragging the ring somewhere new
/// when nothing clears.
class PuzzleBot : public Bot {
public:
    enum class Policy { Random, Greedy };

    /// `seed` seeds the bot's own random source; the game's stays untouched by it.
    PuzzleBot(Policy policy, std::uint32_t seed);

    void beforeFrame() override;

    /// Gestures started so far (swipes, taps on specials, ring drags), for tests and the soak.
    int gestures() const { return gestures_; }

private:
    enum class Kind { Press, Move, Release };
    struct Step {
        Kind kind;
        engine::Vec2 at;
    };

    void play(GameLayer& board);
    void playRandom(GameLayer& board);
    void playGreedy(GameLayer& board);
    void finishRound(GameLayer& board);
    void tap(engine::Vec2 at);
    void swipe(engine::Vec2 from, int dir);
    void drag(engine::Vec2 from, engine::Vec2 to);
    void send(const Step& step);
    std::uint32_t draw(std::uint32_t n);

    Policy policy_;
    std::mt19937 random_;
    std::deque<Step> steps_;
    bool down_ = false;
    int wait_ = 0;
    int stood_ = 0;
    int gestures_ = 0;
};
