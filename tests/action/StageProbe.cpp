// The runner's movement rules stepped over a stage's map with no screen, and the coins touched.
#include "tests/action/StageProbe.h"

#include "action/StageMap.h"
#include "engine/core/Director.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"

StageProbe::StageProbe(int stage) {
    map_ = loadStageMap(stageMapFile(stage), fault_);
    if (!map_) {
        return;
    }
    flags_ = StageTileFlags(map_->data());
    runner::StageGrid grid;
    grid.layer = map_->layer("collisionLayer");
    grid.flags = &flags_;
    grid.columns = grid.layer->columns();
    grid.rows = grid.layer->rows();
    grid.tileWidth = map_->getTileSize().width;
    grid.tileHeight = map_->getTileSize().height;
    const engine::Size screen = engine::Director::instance().visibleSize();
    course_ = runner::courseOn(grid, screen.width, screen.height);
    const runner::Start start =
        runner::startOf(startsLow(stage), grid.tileHeight, map_->getMapSize().height, screen.height);
    course_.mapBaseY = start.mapBaseY;
    state_ = start.state;

    const engine::TileLayer& coins = *map_->layer("coinLayer");
    coinLayer_ = &coins;
    columns_ = coins.columns();
    coinIndex_.assign(static_cast<std::size_t>(coins.columns() * coins.rows()), -1);
    for (int row = 0; row < coins.rows(); ++row) {
        for (int column = 0; column < coins.columns(); ++column) {
            const int worth = flags_.coinWorth(coins.getTileGIDAt(column, row));
            if (worth > 0) {
                coinIndex_[static_cast<std::size_t>(row * columns_ + column)] =
                    static_cast<int>(coinWorths_.size());
                coinCells_.push_back({column, row});
                coinWorths_.push_back(worth);
            }
        }
    }
}

StageProbe::~StageProbe() = default;

int StageProbe::totalWorth() const {
    int total = 0;
    for (int worth : coinWorths_) {
        total += worth;
    }
    return total;
}

int StageProbe::coinAt(const runner::CoinCell& cell) const {
    return coinIndex_[static_cast<std::size_t>(cell.row * columns_ + cell.column)];
}

void StageProbe::step(Hold hold, bool jump) {
    runner::Input input;
    input.left = hold == Hold::Left;
    input.right = hold == Hold::Right;
    input.jump = jump && state_.jumpCount < maxJumps();
    runner::step(course_, state_, input, runner::kStep);
}

bool StageProbe::standing() const {
    return state_.jumpCount == 0 && state_.vy == 0.0f;
}
