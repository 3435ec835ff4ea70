#include "tests/action/StageProbe.h"

#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"

namespace {

constexpr int kLeftFinger = 1;
constexpr int kRightFinger = 2;

} // namespace

StageProbe::StageProbe(CoinGetLayer& stage) : stage_(stage) {
    const engine::TileLayer& coins = *stage.coinLayer;
    columns_ = coins.columns();
    coinIndex_.assign(static_cast<std::size_t>(coins.columns() * coins.rows()), -1);
    for (int row = 0; row < coins.rows(); ++row) {
        for (int column = 0; column < coins.columns(); ++column) {
            const int worth = stage.tileFlags.coinWorth(coins.getTileGIDAt(column, row));
            if (worth > 0) {
                coinIndex_[static_cast<std::size_t>(row * columns_ + column)] =
                    static_cast<int>(coinWorths_.size());
                coinCells_.push_back({column, row});
                coinWorths_.push_back(worth);
            }
        }
    }
}

int StageProbe::totalWorth() const {
    int total = 0;
    for (int worth : coinWorths_) {
        total += worth;
    }
    return total;
}

int StageProbe::coinAt(const CoinGetLayer::CoinCell& cell) const {
    return coinIndex_[static_cast<std::size_t>(cell.row * columns_ + cell.column)];
}

StageProbe::State StageProbe::state() const {
    const CharaSprite& r = *stage_.runner;
    return {r.getPositionX(),           r.getPositionY(), r.vx, r.vy, stage_.map->getPositionX(),
            stage_.map->getPositionY(), stage_.jumpCount};
}

void StageProbe::set(const State& s) {
    stage_.runner->setPosition(s.x, s.y);
    stage_.runner->vx = s.vx;
    stage_.runner->vy = s.vy;
    stage_.map->setPosition(s.mapX, s.mapY);
    stage_.jumpCount = s.jumpCount;
    stage_.jumpRequest = false;
}

void StageProbe::step(Hold hold, bool jump) {
    stage_.leftTouch = hold == Hold::Left ? kLeftFinger : CoinGetLayer::kNoTouch;
    stage_.rightTouch = hold == Hold::Right ? kRightFinger : CoinGetLayer::kNoTouch;
    if (jump && stage_.jumpCount < stage_.maxJumps) {
        stage_.jumpRequest = true;
    }
    stage_.moveChara(stage_.runner, CoinGetLayer::kStep);
}

bool StageProbe::standing() const {
    return stage_.jumpCount == 0 && stage_.runner->vy == 0.0f;
}
