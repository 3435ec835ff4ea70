#pragma once

#include "action/CoinGetLayer.h"

#include <cstdint>
#include <vector>

/// Drives the real movement step of a stage layer from any saved state, frame by frame, with the
/// inputs a finger gives (a movement button held, a tap in the jump zone), and tells which coins
/// the runner's pickup points touch. The level checker's searches run on it.
class StageProbe {
public:
    /// What the movement step reads and writes between frames.
    struct State {
        float x = 0.0f;
        float y = 0.0f;
        float vx = 0.0f;
        float vy = 0.0f;
        float mapX = 0.0f;
        float mapY = 0.0f;
        int jumpCount = 0;
    };
    enum class Hold : std::uint8_t { None, Left, Right };

    /// `stage` is borrowed and must outlive the probe; its coin layer is not changed.
    explicit StageProbe(CoinGetLayer& stage);

    State state() const;
    void set(const State& state);
    /// One frame: the button held (both released for None), a jump tap when `jump` and the jump
    /// count allows it (as the touch handler checks), then the real movement step.
    void step(Hold hold, bool jump);
    /// Standing on something: no vertical speed and the jumps reset by a landing.
    bool standing() const;

    /// Coins of the map, numbered 0 .. coinCount() - 1.
    int coinCount() const { return static_cast<int>(coinWorths_.size()); }
    int coinWorth(int coin) const { return coinWorths_[static_cast<std::size_t>(coin)]; }
    int totalWorth() const;
    int coinColumn(int coin) const { return coinCells_[static_cast<std::size_t>(coin)].column; }
    int coinRow(int coin) const { return coinCells_[static_cast<std::size_t>(coin)].row; }
    /// Calls `touched(coin)` for each coin the pickup points touch where the runner stands now.
    template <typename F> void touchedCoins(F touched) const {
        std::array<CoinGetLayer::CoinCell, 6> cells;
        const int count = stage_.coinCellsUnderRunner(cells);
        for (int k = 0; k < count; ++k) {
            const int coin = coinAt(cells[static_cast<std::size_t>(k)]);
            if (coin >= 0) {
                touched(coin);
            }
        }
    }

    CoinGetLayer& stage() const { return stage_; }

private:
    int coinAt(const CoinGetLayer::CoinCell& cell) const;

    CoinGetLayer& stage_;
    int columns_ = 0;
    std::vector<int> coinIndex_; // by cell, -1 where there is no coin
    std::vector<CoinGetLayer::CoinCell> coinCells_;
    std::vector<int> coinWorths_;
};
