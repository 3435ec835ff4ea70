// The round, frame by frame: the countdown, then the clock, the board pass (moving and fading),
// the check pass (effects and group checks), combo, coins and score, the falling pass, and after
// the time is up the remaining specials and the result button. Movement and fading are fixed steps
// per frame; only the clock and the sliding start label use dt.
#include "puzzle/GameLayer.h"

#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "puzzle/BoardCodes.h"
#include "screens/Navigation.h"
#include "services/Helper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The countdown: a second of waiting, then "3", "2", "1" a second apart, then "START!" slides out.
constexpr int kShowThreeFrame = 60;
constexpr int kShowTwoFrame = 120;
constexpr int kShowOneFrame = 180;
constexpr int kStartFrame = 240;
constexpr float kStartSlideSpeed = 1000.0f;
constexpr float kStartLabelGone = -320.0f;
constexpr float kBandHeight = 120.0f;
// Fades per frame.
constexpr int kComboFade = 3;
constexpr int kFlashFade = 10;
constexpr int kTileFade = 10;
constexpr float kLastSeconds = 3.0f;
constexpr float kBarHeight = 14.0f;
constexpr float kTimeBarWidth = 240.0f;
constexpr float kCoinBarWidth = 160.0f;
constexpr float kResultRise = 100.0f;
constexpr float kResultHeight = 200.0f;
constexpr float kComboLabelMinX = 160.0f;
constexpr float kComboLabelMaxX = 480.0f;
constexpr float kComboLabelRise = 20.0f;

// Lowers a shown node's opacity by `step`; at 0 it is hidden. False once it has gone.
bool fadeShown(engine::Node* node, int step) {
    const int opacity = static_cast<int>(node->getOpacity()) - step;
    if (opacity <= 0) {
        node->setOpacity(0);
        node->setVisible(false);
        return false;
    }
    node->setOpacity(static_cast<std::uint8_t>(opacity));
    return true;
}

// Wraps instead of overflowing: the score is a 32-bit game value.
int addWrapping(int a, std::int64_t b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

void GameLayer::startGame(float dt) {
    if (countingDown) {
        countDown(dt);
        return;
    }
    // The pause panel hides the pause button: the clock and the board stand still.
    if (!pauseButton->isVisible()) {
        return;
    }
    runClock(dt);
    fadeEffects();
    if (ringMoved) {
        onTouchMoved(lastTouch);
    }
    settled = true;
    busy = boardPass();
    if (!ringHeld) {
        // While the ring is held nothing is checked, erased, scored or removed, and nothing falls.
        runnerDescent();
        const int coinsBefore = totalDelNum;
        checkPass();
        colorBombColor = 0;
        bombKey = -1;
        lightningCol = -1;
        runnerClearing = false;
        countCombo();
        countCoins(coinsBefore);
        fallingPass();
    }
    if (settled) {
        combo = 0;
    }
    if (timeUp && settled) {
        endOfRound();
    }
}

void GameLayer::countDown(float dt) {
    if (howToPlayPanel->isVisible()) {
        // The countdown waits for the how-to-play panel's OK.
        return;
    }
    countFrames += 1;
    if (startLabel->getPositionX() <= kStartLabelGone) {
        countingDown = false;
        countdownBand->setVisible(false);
        howToPlayPanel->setVisible(false);
        howToPlayButton->setVisible(false);
        pauseButton->setVisible(true);
        chargeItems();
        return;
    }
    if (countFrames >= kStartFrame) {
        if (!startLabel->isVisible()) {
            countLabel->setVisible(false);
            startLabel->setVisible(true);
            Helper::playCountdownend();
        }
        startLabel->setPositionX(startLabel->getPositionX() - kStartSlideSpeed * dt);
    } else if (countFrames >= kShowOneFrame) {
        if (countLabel->getString() != "1") {
            Helper::playCountdown();
            countLabel->setString("1");
        }
    } else if (countFrames >= kShowTwoFrame) {
        if (countLabel->getString() != "2") {
            Helper::playCountdown();
            countLabel->setString("2");
        }
    } else if (countFrames >= kShowThreeFrame) {
        if (!countLabel->isVisible()) {
            Helper::playCountdown();
            countdownBand->setVisible(true);
            countLabel->setVisible(true);
        }
    }
}

void GameLayer::chargeItems() {
    // The only place the purse pays for the items: leaving during the countdown costs nothing.
    if (items.empty()) {
        return;
    }
    // The purchase is one event however it is stored.
    Helper::Batch purchase;
    int coins = Helper::getCurrentCoin();
    for (int item : items) {
        coins = std::max(0, coins - Helper::getItemInfo(item).price);
    }
    Helper::saveCurrentCoin(coins);
}

void GameLayer::runClock(float dt) {
    if (timeUp) {
        if (!countdownBand->isVisible()) {
            Helper::stopBGM();
            startLabel->setString("TIME UP!");
            startLabel->setPosition(visibleSize.width * 0.5f, kBandHeight * 0.5f);
            countdownBand->setVisible(true);
            redFlash->setVisible(false);
        }
        return;
    }
    const float t = timeLeft - dt;
    const int n = static_cast<int>(std::ceil(t));
    const int p = static_cast<int>(std::ceil(timeLeft));
    timeLeft = t;
    if (t <= kLastSeconds) {
        // Pulses from 100 down to 0 within each of the last three seconds.
        redFlash->setOpacity(
            static_cast<std::uint8_t>(static_cast<int>((t - static_cast<float>(n - 1)) * 100.0f)));
        redFlash->setVisible(true);
    }
    if (n < p) {
        if (n <= 0) {
            timeUp = true;
            Helper::playDead();
        } else if (n == lastSecondsCue) {
            Helper::playLastcountdown();
            lastSecondsCue -= 1;
        }
        timeLabel->setString(std::to_string(n));
        timeBar->setContentSize({static_cast<float>(n) * kTimeBarWidth / playTime, kBarHeight});
    }
}

void GameLayer::fadeEffects() {
    if (comboLabel->isVisible()) {
        fadeShown(comboLabel, kComboFade);
    }
    if (lightningFlash->isVisible()) {
        fadeShown(lightningFlash, kFlashFade);
    }
    if (lightningFlashes[0]->isVisible()) {
        // The three flashes fade together, read from the first.
        const int opacity = static_cast<int>(lightningFlashes[0]->getOpacity()) - kFlashFade;
        for (engine::ColorLayer* flash : lightningFlashes) {
            flash->setOpacity(static_cast<std::uint8_t>(std::max(opacity, 0)));
            flash->setVisible(opacity > 0);
        }
    }
    if (rowFlash->isVisible()) {
        if (fadeShown(rowFlash, kFlashFade)) {
            // The runner crosses the screen as the row flash fades.
            const float opacity = static_cast<float>(rowFlash->getOpacity());
            runner->setPositionX((255.0f - opacity) * visibleSize.width / 255.0f + runnerHome.x);
        } else {
            runner->setPosition(runnerHome);
        }
    }
}

bool GameLayer::boardPass() {
    bool moved = false;
    for (int col = 0; col < colNum; ++col) {
        for (int row = 0; row < rowNum; ++row) {
            const int key = board::cellKey(col, row);
            const auto found = tiles.find(key);
            if (found == tiles.end()) {
                continue;
            }
            // Held here: a move can take the tile out of this cell of the map.
            const engine::Ref<TileSprite> tile = found->second;
            tile->checkMark = board::kUnmarked;
            if (tile->status == board::kMoving) {
                moved = true;
                moveTile(tile.get(), key);
            }
            if (tile->delState == board::kErasing) {
                moved = true;
                settled = false;
                if (tile->getOpacity() == 255 && board::isColour(tile->type)) {
                    runColourCycle(tile.get(), tile->type);
                }
                const int opacity = static_cast<int>(tile->getOpacity()) - kTileFade;
                if (opacity <= 0) {
                    tile->setOpacity(0);
                    tile->delState = board::kFaded;
                } else {
                    tile->setOpacity(static_cast<std::uint8_t>(opacity));
                }
            }
        }
    }
    return moved;
}

void GameLayer::checkPass() {
    delCount = 0;
    for (int col = 0; col < colNum; ++col) {
        for (int row = 0; row < visibleRowNum; ++row) {
            const int key = board::cellKey(col, row);
            TileSprite* tile = tileAt(col, row);
            if (tile == nullptr) {
                continue;
            }
            if (tile->type == board::kRing) {
                // Dimmed while the board moves: it cannot be picked up then.
                tile->setOpacity(busy ? 100 : 255);
            }
            applyEffects(tile, row, col);
            if (tile->status == board::kArrived) {
                tile->status = board::kAtRest;
                if (board::isColour(tile->type)) {
                    tile->checkMark = board::kMarked;
                    checkList.assign(1, key);
                    checkCount = 1;
                    checkErase(tile->type, row, col, board::kNoDirection);
                }
            }
        }
    }
}

void GameLayer::countCombo() {
    if (delCount < 1) {
        return;
    }
    combo += 1;
    if (combo > maxCombo) {
        maxCombo = combo;
        maxComboLabel->setString(maxComboCaption + std::to_string(maxCombo));
    }
    if (combo >= 3) {
        comboLabel->setOpacity(255);
        comboLabel->setString(std::to_string(combo) + " combo");
        const float x = std::clamp(boardX + static_cast<float>(board::colOf(lastDelKey)) * tileW,
                                   kComboLabelMinX, kComboLabelMaxX);
        comboLabel->setPosition(x, boardY + static_cast<float>(board::rowOf(lastDelKey)) * tileH +
                                       kComboLabelRise);
        comboLabel->setVisible(true);
    }
    settled = false;
}

void GameLayer::countCoins(int before) {
    const int after = totalDelNum;
    if (after <= before) {
        return;
    }
    if (before / coinStep < after / coinStep) {
        startRunner();
    }
    if (before % coinStep != after % coinStep) {
        const int step = after % coinStep;
        coinStepLabel->setString(std::to_string(step) + "/" + std::to_string(coinStep));
        coinBar->setContentSize(
            {static_cast<float>(step) * kCoinBarWidth / static_cast<float>(coinStep), kBarHeight});
    }
    coinLabel->setString(coinCaption + Helper::addConma(totalDelNum));
    Helper::playDelete(combo);
    // The combo has already been raised for this frame.
    score = addWrapping(score, static_cast<std::int64_t>(after - before) * (combo + 9) * 100);
    scoreLabel->setString(scoreCaption + Helper::addConma(score));
}

void GameLayer::fallingPass() {
    // The faded tiles leave the layer together after the pass: one walk over its children.
    std::array<engine::Node*, BoardTiles::kSlots> gone{};
    std::size_t goneCount = 0;
    for (int col = 0; col < colNum; ++col) {
        int holes = 0;
        for (int row = 0; row < rowNum; ++row) {
            const int key = board::cellKey(col, row);
            const auto found = tiles.find(key);
            if (found == tiles.end()) {
                continue;
            }
            TileSprite* tile = found->second.get();
            if (tile->delState == board::kFaded) {
                tile->setVisible(false);
                tile->delState = board::kRemoved;
                if (tile->parent() == this) {
                    // The layer's share keeps it alive until it is removed below.
                    gone[goneCount++] = tile;
                }
                tiles.erase(found);
                holes += 1;
                continue;
            }
            if (holes == 0) {
                continue;
            }
            settled = false;
            if (tile->status == board::kMoving && tile->moveType != board::kMoveFall) {
                cutMoveShort(tile, key);
            }
            busy = true;
            tile->status = board::kMoving;
            tile->moveType = board::kMoveFall;
            tile->cellKey -= 10 * holes;
        }
    }
    removeChildren({gone.data(), goneCount});
}

void GameLayer::endOfRound() {
    // Every special left on the board goes off, one whenever the board has come to rest.
    if (setOffFirstSpecial()) {
        return;
    }
    const float top = bottomMargin + kResultHeight;
    const float y = std::min(resultButton->getPositionY() + kResultRise, top);
    resultButton->setPositionY(y);
    if (y >= top) {
        unschedule(&GameLayer::startGame);
    }
}

void GameLayer::push_result() {
    if (resultPushed) {
        return;
    }
    resultPushed = true;
    Helper::playButton();
    engine::Director::instance().replaceScene(navigation().puzzleResult(mode, score, totalDelNum, maxCombo),
                                              kSceneFadeSeconds);
}
