// The running action round: coins and their pickup points, the last seconds, the time up and the end.
#include "tests/action/ActionFixture.h"

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"
#include "screens/InterstitialLayer.h"
#include "services/Helper.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Ground two tiles high; coins on the row above it at columns 3 (worth 1), 6 (5), 9 (value 7: 5).
const std::vector<std::string> kCoinRow{"....................", "....................",
                                        "....................", "...o..O..x..........",
                                        "####################", "####################"};

class CoinGetLayerRoundTest : public ActionFixture {
protected:
    CoinGetLayer* coinStage() {
        writeStage(901, tallMap(kCoinRow));
        return makeRunningStage(901);
    }
    // The rows under 30 rows of sky, so the map reaches the top of the screen.
    static std::vector<std::string> tallMap(std::vector<std::string> rows) {
        rows.insert(rows.begin(), 30, std::string(rows.front().size(), '.'));
        return rows;
    }
    int count(const std::string& sound) const {
        const std::vector<std::string> played =
            const_cast<CoinGetLayerRoundTest*>(this)->audio().effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
};

TEST_F(CoinGetLayerRoundTest, CoinsAreWorthOneForValueOneAndFiveForAnyOther) {
    CoinGetLayer* stage = coinStage();
    ASSERT_NE(stage, nullptr);
    const int coinRow = stage->coinLayer->rows() - 3;
    const struct {
        int column;
        int total;
    } cases[] = {{3, 1}, {6, 6}, {9, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        place(*stage, c.column * 32.0f, 264.0f, 0.0f, 200.0f);
        stage->getSomething();
        EXPECT_EQ(stage->coins, c.total);
        EXPECT_EQ(stage->coinLayer->getTileGIDAt(c.column, coinRow), 0u) << "the coin is cleared";
    }
    EXPECT_EQ(stage->widgets().coinLabel->getString(), "Coins : 11");
    stage->getSomething();
    EXPECT_EQ(stage->coins, 11) << "a cleared coin is gone";
    EXPECT_EQ(count("ogg/coinp.ogg"), 3);
}

TEST_F(CoinGetLayerRoundTest, ACoinIsTakenByTheLeftEdgeOrTheMiddleNeverByTheRightEdge) {
    CoinGetLayer* stage = coinStage();
    ASSERT_NE(stage, nullptr);
    // The coin at column 3 covers x 96..128 of the map.
    const struct {
        float x;
        int coins;
    } cases[] = {{56.0f, 0}, {75.0f, 0}, {76.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        place(*stage, c.x, 264.0f, 0.0f, 200.0f);
        stage->getSomething();
        EXPECT_EQ(stage->coins, c.coins);
    }
}

TEST_F(CoinGetLayerRoundTest, TheLastThreeSecondsFlashAndCountAndZeroEndsTheRound) {
    CoinGetLayer* stage = coinStage();
    ASSERT_NE(stage, nullptr);
    stage->timeLeft = 4.5f;
    runFrames(40);
    EXPECT_FALSE(stage->widgets().redOverlay->isVisible());
    EXPECT_EQ(stage->widgets().timeLabel->getString(), "4");
    EXPECT_EQ(count("ogg/lastcountdown.ogg"), 0);
    runFrames(60);
    EXPECT_TRUE(stage->widgets().redOverlay->isVisible());
    EXPECT_EQ(stage->widgets().timeLabel->getString(), "3");
    EXPECT_EQ(count("ogg/lastcountdown.ogg"), 1);
    // 2.83 s left: the second's flash has faded to 83 of 255.
    EXPECT_EQ(stage->widgets().redOverlay->getOpacity(), 83);
    runFrames(120);
    EXPECT_EQ(stage->widgets().timeLabel->getString(), "1");
    EXPECT_EQ(count("ogg/lastcountdown.ogg"), 3);
    EXPECT_FALSE(stage->timeOver);
    int frames = 0;
    while (!stage->timeOver && frames < 120) {
        runFrames(1);
        ++frames;
    }
    ASSERT_TRUE(stage->timeOver);
    EXPECT_EQ(stage->widgets().timeLabel->getString(), "0");
    EXPECT_EQ(count("ogg/dead.ogg"), 1);
    EXPECT_EQ(count("ogg/lastcountdown.ogg"), 3) << "0 plays the end sound instead";
}

TEST_F(CoinGetLayerRoundTest, TimeUpStillMovesTheRunnerOnceThenTheEndDelayRuns) {
    CoinGetLayer* stage = coinStage();
    ASSERT_NE(stage, nullptr);
    stage->timeLeft = 0.01f;
    stage->rightTouch = 1;
    runFrames(1);
    ASSERT_TRUE(stage->timeOver);
    const float x = stage->runner->getPositionX();
    runFrames(1);
    EXPECT_EQ(stage->widgets().startLabel->getString(), "TIME UP!");
    EXPECT_TRUE(stage->widgets().countdownBand->isVisible());
    EXPECT_GT(stage->widgets().startLabel->getOutlineWidth(), 0)
        << "white on the pale band needs a dark edge";
    for (const engine::Node* n = stage->widgets().startLabel; n != nullptr; n = n->parent()) {
        EXPECT_EQ(n->getOpacity(), 255) << "the band's see-through fill fades the text on it";
    }
    EXPECT_GT(stage->runner->getPositionX(), x) << "the TIME UP! call still moves the runner";
    const float stopped = stage->runner->getPositionX();
    runFrames(58);
    EXPECT_EQ(stage->runner->getPositionX(), stopped);
    EXPECT_TRUE(stage->isScheduled(&CoinGetLayer::startGame));
    runFrames(3);
    EXPECT_FALSE(stage->isScheduled(&CoinGetLayer::startGame)) << "the end delay of one second is over";
}

TEST_F(CoinGetLayerRoundTest, JumpTouchesCountOnlyInTheRunningRound) {
    writeStage(901, tallMap(kCoinRow));
    CoinGetLayer* stage = makeStage(901);
    ASSERT_NE(stage, nullptr);
    stage->howtoplay_ok(1);
    tap({600.0f, 100.0f});
    EXPECT_FALSE(stage->jumpRequest) << "during the intro";
    stage->endIntro();
    tap({50.0f, 1136.0f - 50.0f});
    EXPECT_FALSE(stage->widgets().pauseButton->isVisible());
    ASSERT_NE(stage->getChildByTag(InterstitialLayer::kTag), nullptr) << "the pause panel";
    engine::Node* panel = stage->getChildByTag(InterstitialLayer::kTag);
    tap({50.0f, 1136.0f - 50.0f});
    EXPECT_EQ(stage->getChildByTag(InterstitialLayer::kTag), panel) << "one panel only";
    const float timeLeft = stage->timeLeft;
    runFrames(30);
    EXPECT_EQ(stage->timeLeft, timeLeft) << "paused";
    stage->resumeFromPause();
    panel->removeFromParentAndCleanup(true);
    stage->timeOver = true;
    tap({600.0f, 100.0f});
    EXPECT_FALSE(stage->jumpRequest) << "after time over";
}

TEST_F(CoinGetLayerRoundTest, FingersTurnTheRunnerAroundAndStopItOffTheButtons) {
    CoinGetLayer* stage = coinStage();
    ASSERT_NE(stage, nullptr);
    press(1, {100.0f, 100.0f});
    EXPECT_EQ(stage->leftTouch, 1);
    move(1, {300.0f, 100.0f});
    EXPECT_EQ(stage->rightTouch, 1);
    EXPECT_EQ(stage->leftTouch, CoinGetLayer::kNoTouch);
    runFrames(1);
    EXPECT_EQ(stage->runner->vx, 300.0f);
    move(1, {600.0f, 100.0f});
    EXPECT_EQ(stage->rightTouch, CoinGetLayer::kNoTouch) << "onto the jump zone stops";
    runFrames(1);
    EXPECT_EQ(stage->runner->vx, 0.0f);
    move(1, {100.0f, 100.0f});
    release(1, {100.0f, 100.0f});
    EXPECT_EQ(stage->leftTouch, CoinGetLayer::kNoTouch);
}

TEST_F(CoinGetLayerRoundTest, LeavingThroughThePausePanelBanksTheCoinsOnce) {
    CoinGetLayer* stage = coinStage();
    ASSERT_NE(stage, nullptr);
    const int purse = Helper::getCurrentCoin();
    Helper::saveStageHighCoin(901, 5);
    stage->coins = 7;
    stage->leaveFromPause();
    stage->leaveFromPause();
    EXPECT_EQ(Helper::getCurrentCoin(), purse + 7);
    EXPECT_EQ(Helper::getStageHighCoin(901), 7);
}

} // namespace
