#pragma once

#include "action/RunnerPhysics.h"
#include "action/StageTileFlags.h"
#include "engine/base/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class TileLayer;
class TileMap;
} // namespace engine

/// Steps the runner's movement rules on a stage's map, with no screen built, from any saved
/// state, frame by frame, with the inputs a finger gives (a movement button held, a tap in the
/// jump zone), and tells which coins the runner's pickup points touch. The level checker's
/// searches run on it.
class StageProbe {
public:
    using State = runner::State;
    enum class Hold : std::uint8_t { None, Left, Right };

    /// Loads stage `stage`'s map for a screen of the director's visible size and puts the runner
    /// and the map where the stage starts them; `fault()` says why when the map cannot be loaded.
    explicit StageProbe(int stage);
    ~StageProbe();
    StageProbe(const StageProbe&) = delete;
    StageProbe& operator=(const StageProbe&) = delete;

    /// Empty when the map was loaded; otherwise one line naming the file and what is wrong.
    const std::string& fault() const { return fault_; }

    State state() const { return state_; }
    void set(const State& state) { state_ = state; }
    /// One frame: the button held (both released for None), a jump tap when `jump` and the jump
    /// count allows it (as the touch handler checks), then the movement step.
    void step(Hold hold, bool jump);
    /// Standing on something: no vertical speed and the jumps reset by a landing.
    bool standing() const;
    /// What the rules hold still on this stage.
    const runner::Course& course() const { return course_; }
    /// Jumps the runner has before a landing gives them back.
    static constexpr int maxJumps() { return runner::kMaxJumps; }

    /// Coins of the map, numbered 0 .. coinCount() - 1.
    int coinCount() const { return static_cast<int>(coinWorths_.size()); }
    int coinWorth(int coin) const { return coinWorths_[static_cast<std::size_t>(coin)]; }
    int totalWorth() const;
    int coinColumn(int coin) const { return coinCells_[static_cast<std::size_t>(coin)].column; }
    int coinRow(int coin) const { return coinCells_[static_cast<std::size_t>(coin)].row; }
    /// Calls `touched(coin)` for each coin the pickup points touch where the runner stands now.
    template <typename F> void touchedCoins(F touched) const {
        std::array<runner::CoinCell, 6> cells;
        const int count = runner::pickupCells(*coinLayer_, course_, state_, cells);
        for (int k = 0; k < count; ++k) {
            const int coin = coinAt(cells[static_cast<std::size_t>(k)]);
            if (coin >= 0) {
                touched(coin);
            }
        }
    }

private:
    int coinAt(const runner::CoinCell& cell) const;

    std::string fault_;
    engine::Ref<engine::TileMap> map_;
    StageTileFlags flags_;
    const engine::TileLayer* coinLayer_ = nullptr;
    runner::Course course_;
    State state_;
    int columns_ = 0;
    std::vector<int> coinIndex_; // by cell, -1 where there is no coin
    std::vector<runner::CoinCell> coinCells_;
    std::vector<int> coinWorths_;
};
