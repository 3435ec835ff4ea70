// The running round: the fixed-step clock with its last-seconds warning, the movement step, the
// coins under the runner, the touch zones and the tilt, the pause and the end.
#include "action/CoinGetLayer.h"

#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"
#include "screens/InterstitialLayer.h"
#include "screens/Navigation.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cmath>

void CoinGetLayer::startGame(float /*dt*/) {
    if (intro) {
        runIntro();
        return;
    }
    runRound();
}

void CoinGetLayer::runRound() {
    if (pauseButton != nullptr && !pauseButton->isVisible()) {
        return;
    }
    if (timeOver) {
        if (countdownBand->isVisible()) {
            endDelay -= kStep;
            if (endDelay < 0.0f) {
                endRound();
            }
            return;
        }
        // The first call after the clock ran out shows "TIME UP!"; the runner still moves in it.
        Helper::stopBGM();
        startLabel->setString("TIME UP!");
        const engine::Size band = countdownBand->getContentSize();
        startLabel->setPosition(band.width / 2, band.height / 2);
        startLabel->setVisible(true);
        countdownBand->setVisible(true);
        redOverlay->setVisible(false);
        if (jumpButton != nullptr) {
            jumpButton->setVisible(false);
        }
        runner->stopAllActions();
    } else {
        const float t = timeLeft;
        const float next = t - kStep;
        timeLeft = next;
        const int shownNext = static_cast<int>(std::ceil(next));
        const int shown = static_cast<int>(std::ceil(t));
        if (next <= 3.0f) {
            // Strongest at the start of each of the last three seconds.
            const double share = (static_cast<double>(next) - (shownNext - 1)) * 100.0;
            redOverlay->setOpacity(static_cast<std::uint8_t>(static_cast<int>(share)));
            if (!redOverlay->isVisible()) {
                redOverlay->setVisible(true);
            }
        }
        if (shownNext < shown) {
            if (shownNext <= 0) {
                timeOver = true;
                Helper::playDead();
            } else if (shownNext == lastCountdownSecond) {
                Helper::playLastcountdown();
                --lastCountdownSecond;
            }
            timeLabel->setString(std::to_string(shownNext));
        }
    }
    moveChara(runner, kStep);
    getSomething();
}

bool CoinGetLayer::coinCellAt(double px, double py, int& column, int& row) const {
    runner::CoinCell cell;
    const bool inside = runner::coinCellAt(*coinLayer, tileWidth, tileHeight, px, py, cell);
    column = cell.column;
    row = cell.row;
    return inside;
}

int CoinGetLayer::coinCellsUnderRunner(std::array<CoinCell, 6>& cells) const {
    const runner::State now{runner->getPositionX(), runner->getPositionY(), runner->vx, runner->vy,
                            map->getPositionX(),    map->getPositionY(),    jumpCount};
    return runner::pickupCells(*coinLayer, course(*runner), now, cells);
}

void CoinGetLayer::getSomething() {
    std::array<CoinCell, 6> cells;
    const int count = coinCellsUnderRunner(cells);
    for (int k = 0; k < count; ++k) {
        const CoinCell& cell = cells[static_cast<std::size_t>(k)];
        const int worth = tileFlags.coinWorth(coinLayer->getTileGIDAt(cell.column, cell.row));
        if (worth == 0) {
            continue;
        }
        Helper::playCoinPwithMute(seMuted);
        coins += worth;
        coinLayer->setTileGID(0, cell.column, cell.row);
        coinLabel->setString(std::string(LocalizedString("GOT_COIN", "取得コイン数")) + " : " +
                             Helper::addConma(coins));
    }
}

bool CoinGetLayer::inControlArea(engine::Vec2 at) const {
    return at.y > 0.0f && at.y < controlHeight && at.x > 0.0f && at.x < visibleSize.width;
}

bool CoinGetLayer::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 at = Helper::locationFromTouch(touch);
    const double w = visibleSize.width;
    const float h = visibleSize.height;
    if (inControlArea(at)) {
        if (tiltMode || at.x > 2.0 * w / 3.0) {
            const bool running = !intro && pauseButton != nullptr && pauseButton->isVisible() && !timeOver;
            if (running && jumpCount < maxJumps) {
                jumpRequest = true;
            }
        } else if (at.x <= w / 3.0) {
            leftTouch = touch.getId();
        } else {
            rightTouch = touch.getId();
        }
    } else if (at.y > h - 100.0f && at.y < h && at.x > 0.0f && at.x < 100.0f) {
        pauseRound();
    }
    return true;
}

void CoinGetLayer::onTouchMoved(const engine::Touch& touch) {
    if (tiltMode) {
        return;
    }
    const engine::Vec2 at = Helper::locationFromTouch(touch);
    const double w = visibleSize.width;
    const int id = touch.getId();
    if (at.y > 0.0f && at.y < controlHeight && at.x > 0.0f && at.x < 2.0 * w / 3.0) {
        if (at.x > w / 3.0) {
            rightTouch = id;
            if (leftTouch == id) {
                leftTouch = kNoTouch;
            }
        } else {
            leftTouch = id;
            if (rightTouch == id) {
                rightTouch = kNoTouch;
            }
        }
        return;
    }
    onTouchEnded(touch);
}

void CoinGetLayer::onTouchEnded(const engine::Touch& touch) {
    if (leftTouch == touch.getId()) {
        leftTouch = kNoTouch;
    }
    if (rightTouch == touch.getId()) {
        rightTouch = kNoTouch;
    }
}

void CoinGetLayer::onTouchCancelled(const engine::Touch& touch) {
    onTouchEnded(touch);
}

void CoinGetLayer::onAcceleration(const engine::Acceleration& reading) {
    if (tiltMode) {
        tiltValue = static_cast<float>(reading.x);
    }
}

void CoinGetLayer::openPause() {
    Helper::playButton();
    pauseButton->setVisible(false);
    // Adds the panel at z 2020 with tag 10000 unless one is open already.
    InterstitialLayer::addTo(*this, InterstitialLayer::Pause);
}

bool CoinGetLayer::pauseRound() {
    if (pauseButton == nullptr || !pauseButton->isVisible()) {
        return false;
    }
    openPause();
    return true;
}

void CoinGetLayer::resumeFromPause() {
    if (pauseButton != nullptr) {
        pauseButton->setVisible(true);
    }
}

void CoinGetLayer::leaveFromPause() {
    if (banked) {
        return;
    }
    banked = true;
    Helper::Batch banking;
    Helper::saveCurrentCoin(Helper::getCurrentCoin() + coins);
    if (coins > Helper::getStageHighCoin(stage)) {
        Helper::saveStageHighCoin(stage, coins);
    }
}

void CoinGetLayer::endRound() {
    unschedule(&CoinGetLayer::startGame);
    // The schedule is stopped first, so the result is asked for once. A result that cannot be
    // built is counted by the director (null) and leaves the round on its "TIME UP!" frame.
    engine::Director::instance().replaceScene(navigation().actionResult(stage, coins), kSceneFadeSeconds);
}
