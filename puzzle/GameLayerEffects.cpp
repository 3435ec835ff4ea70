// The special tiles and the row runner. Setting one off only records what is to be cleared and
// shows the effect; the next check pass clears the tiles (applyEffects), so each effect acts in
// exactly one pass.
#include "puzzle/GameLayer.h"

#include "engine/core/Random.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleSystem.h"
#include "puzzle/BoardCodes.h"
#include "services/Helper.h"

#include <cstdint>

namespace {

constexpr int kParticleZ = 5;
constexpr float kSmallBlastScale = 0.5f;
constexpr std::uint8_t kFlashOpacity = 255;
// Points the row runner comes down each frame.
constexpr float kRunnerDescent = 6.0f;

} // namespace

void GameLayer::doColorDelete(TileSprite* tile) {
    // Chosen whether or not that colour is on the board.
    colorBombColor = drawColour();
    tile->delState = board::kErasing;
    Helper::playStar();
    runColourCycle(tile, colorBombColor);
}

void GameLayer::doBomb(TileSprite* tile, int row, int col) {
    bombKey = board::cellKey(col, row);
    if (engine::Ref<engine::ParticleSystem> blast =
            engine::ParticleSystem::create("particle_explosion.plist")) {
        blast->setPosition(boardX + (static_cast<float>(col) + 0.5f) * tileW,
                           boardY + (static_cast<float>(row) + 0.5f) * tileH);
        blast->setAutoRemoveOnFinish(true);
        if (!redBomb) {
            blast->setScale(kSmallBlastScale);
        }
        addChild(blast, kParticleZ);
    }
    tile->setVisible(false);
    Helper::playBomb();
    tile->delState = board::kErasing;
}

void GameLayer::doLightning(TileSprite* tile, int col) {
    lightningCol = col;
    const auto place = [this](engine::ColorLayer* flash, int column) {
        flash->setPosition(boardX + static_cast<float>(column) * tileW, boardY);
        flash->setOpacity(kFlashOpacity);
        flash->setVisible(true);
    };
    if (redLightning) {
        const std::array<int, 3> columns = board::struckColumns(col);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            place(lightningFlashes[i], columns[i]);
        }
    } else {
        place(lightningFlash, col);
    }
    Helper::playThunder();
    tile->delState = board::kErasing;
    tile->setVisible(false);
}

bool GameLayer::isBombed(int centreKey, int row, int col, bool big) const {
    return board::isBombed(centreKey, row, col, big);
}

void GameLayer::clearByEffect(TileSprite* tile, int key) {
    // Counted like a group's tile, even when it is already erasing or still moving.
    tile->delState = board::kErasing;
    addTotalDelNum();
    lastDelKey = key;
    delCount += 1;
}

void GameLayer::applyEffects(TileSprite* tile, int row, int col) {
    const int key = board::cellKey(col, row);
    const bool colour = board::isColour(tile->type);
    // Each test on its own: a tile in two effects is cleared, and counted, twice.
    if (colorBombColor >= 1 && tile->type == colorBombColor) {
        clearByEffect(tile, key);
    }
    if (bombKey >= 0 && colour && isBombed(bombKey, row, col, redBomb)) {
        clearByEffect(tile, key);
    }
    if (lightningCol >= 0 && colour) {
        bool struck = col == lightningCol;
        if (redLightning) {
            const std::array<int, 3> columns = board::struckColumns(lightningCol);
            struck = col == columns[0] || col == columns[1] || col == columns[2];
        }
        if (struck) {
            clearByEffect(tile, key);
        }
    }
    if (runnerClearing && colour && (row == runnerRow || (redRunner && row == runnerRow + 1))) {
        clearByEffect(tile, key);
    }
}

void GameLayer::startRunner() {
    runnerComing = true;
    // The red runner clears two rows, so it never picks the top one.
    const std::uint32_t rows = redRunner ? 6u : 7u;
    runnerRow = static_cast<int>(engine::Random::next() % rows);
}

void GameLayer::runnerDescent() {
    if (!runnerComing) {
        return;
    }
    float target = boardY + tileH * static_cast<float>(runnerRow);
    if (redRunner) {
        target += tileH / 2.0f;
    }
    const engine::Vec2 at = runner->getPosition();
    if (target >= at.y - kRunnerDescent) {
        runnerClearing = true;
        runnerComing = false;
        rowFlash->setPosition(0.0f, boardY + tileH * static_cast<float>(runnerRow));
        rowFlash->setOpacity(kFlashOpacity);
        rowFlash->setVisible(true);
        runner->setPosition(at.x, target);
        Helper::playRunner();
    } else {
        runner->setPosition(at.x, at.y - kRunnerDescent);
    }
}

bool GameLayer::setOffFirstSpecial() {
    for (int col = 0; col < colNum; ++col) {
        for (int row = 0; row < visibleRowNum; ++row) {
            TileSprite* tile = tileAt(col, row);
            if (tile == nullptr) {
                continue;
            }
            switch (tile->type) {
            case board::kLightning:
                doLightning(tile, col);
                return true;
            case board::kBomb:
                doBomb(tile, row, col);
                return true;
            case board::kColourBomb:
                doColorDelete(tile);
                return true;
            default:
                break;
            }
        }
    }
    return false;
}
