// The action result screen: the coins banked and the best raised once, the counts, the cap, the way on.
#include "action/ResultCoinLayer.h"
#include "action/CoinGetLayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "services/Helper.h"
#include "tests/action/StagesFixture.h"
#include "tests/support/CaseNames.h"

#include <string>

namespace {

class ResultCoinLayerTest : public StagesFixture {
protected:
    // Runs the per-frame count until it has stopped itself (at most `limit` frames).
    int runUntilDone(ResultCoinLayer& r, int limit = 400) {
        int frames = 0;
        while (!r.done && frames < limit) {
            runFrames(1);
            ++frames;
        }
        return frames;
    }
    static std::string plusText(const ResultCoinLayer& r) {
        auto* plus = dynamic_cast<engine::Label*>(r.getChildByTag(ResultCoinLayer::kPlusTag));
        return plus != nullptr ? plus->getString() : "";
    }
};

TEST_F(ResultCoinLayerTest, CoinsAreBankedAndTheBestOnlyRaisedAtCreation) {
    struct Case {
        const char* what;
        int purse, best, coins;
        int savedPurse, savedBest;
        bool record;
    } cases[] = {
        {"first round with coins", 100, 0, 25, 125, 25, true},
        {"better than the best", 100, 20, 25, 125, 25, true},
        {"a tie is no record", 100, 25, 25, 125, 25, false},
        {"worse than the best", 100, 30, 25, 125, 30, false},
        {"no coins", 100, 10, 0, 100, 10, false},
        {"no coins on a fresh stage", 0, 0, 0, 0, 0, false},
        {"purse at its cap", 999'999'990, 0, 50, 999'999'999, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Helper::saveCurrentCoin(c.purse);
        Helper::saveStageHighCoin(7, c.best);
        ResultCoinLayer* r = openResult(7, c.coins);
        ASSERT_NE(r, nullptr);
        // Saved before a single frame has run.
        EXPECT_EQ(Helper::getCurrentCoin(), c.savedPurse);
        EXPECT_EQ(Helper::getStageHighCoin(7), c.savedBest);
        EXPECT_EQ(r->newRecord, c.record);
        EXPECT_EQ(r->newPurse, c.purse + c.coins);
        EXPECT_EQ(r->widgets().purseLabel->getString(), Helper::addConma(c.purse));
        EXPECT_EQ(r->widgets().gotCoinLabel->getString(), "Coins : 0");
        EXPECT_FALSE(r->widgets().recordLabel->isVisible());
    }
}

TEST_F(ResultCoinLayerTest, CountsTheRoundThenThePurseWithAFloatingPlus) {
    Helper::saveCurrentCoin(1000);
    Helper::saveStageHighCoin(2, 10);
    // 450 coins: steps of 5 and 3 a frame, exact in single precision.
    ResultCoinLayer* r = openResult(2, 450);
    ASSERT_NE(r, nullptr);

    runFrames(45);
    EXPECT_EQ(r->widgets().gotCoinLabel->getString(), "Coins : 225");
    EXPECT_FALSE(r->widgets().recordLabel->isVisible());
    EXPECT_EQ(r->widgets().purseLabel->getString(), "1,000");
    EXPECT_EQ(plusText(*r), "");

    runFrames(45);
    EXPECT_EQ(r->countFrames, 0);
    EXPECT_EQ(r->widgets().gotCoinLabel->getString(), "Coins : 450");
    EXPECT_TRUE(r->widgets().recordLabel->isVisible());

    audio().clear();
    runFrames(1);
    EXPECT_EQ(plusText(*r), "+ 450");
    EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{"ogg/coinp.ogg"})) << "the coin sound, once";
    runFrames(74);
    EXPECT_EQ(r->widgets().purseLabel->getString(), "1,225");
    runFrames(75);
    EXPECT_EQ(r->purseFrames, 0);
    EXPECT_EQ(r->widgets().purseLabel->getString(), "1,450");
    EXPECT_FALSE(r->done);
    runFrames(1);
    EXPECT_TRUE(r->done);
    EXPECT_EQ(audio().effectsPlayed().size(), 1u);

    // The "+ n" rises 70 points over 2.5 s and is then removed.
    runFrames(100);
    EXPECT_EQ(plusText(*r), "");
}

TEST_F(ResultCoinLayerTest, NoCoinsShowZeroAndPlusZero) {
    Helper::saveCurrentCoin(500);
    ResultCoinLayer* r = openResult(1, 0);
    ASSERT_NE(r, nullptr);
    runFrames(1);
    EXPECT_EQ(r->countFrames, 0) << "nothing to count";
    runFrames(1);
    EXPECT_EQ(plusText(*r), "+ 0");
    for (int i = 0; i < 149; ++i) {
        runFrames(1);
        ASSERT_EQ(r->widgets().purseLabel->getString(), "500");
        ASSERT_EQ(r->widgets().gotCoinLabel->getString(), "Coins : 0");
    }
    runFrames(1);
    EXPECT_TRUE(r->done);
    EXPECT_FALSE(r->widgets().recordLabel->isVisible());
    EXPECT_EQ(Helper::getStageHighCoin(1), 0);
}

TEST_F(ResultCoinLayerTest, PurseAboveTheCapShowsTheCap) {
    Helper::saveCurrentCoin(999'999'999);
    ResultCoinLayer* r = openResult(3, 40);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->widgets().purseLabel->getString(), "999,999,999");
    runUntilDone(*r);
    EXPECT_EQ(r->widgets().purseLabel->getString(), "999,999,999");
    EXPECT_EQ(Helper::getCurrentCoin(), 999'999'999);
}

TEST_F(ResultCoinLayerTest, OnlyATouchAboveTheBandAfterTheCountsLeavesAndOnlyOnce) {
    Helper::saveCurrentCoin(0);
    ResultCoinLayer* r = openResult(5, 30);
    ASSERT_NE(r, nullptr);
    const float band = Helper::getHeaderH();
    const float h = engine::Director::instance().visibleSize().height;

    tap({320.0f, h / 2.0f});
    EXPECT_FALSE(engine::Director::instance().isTransitioning()) << "still counting";
    pressBack();
    ASSERT_GT(runUntilDone(*r), 0);

    tap({320.0f, band});
    EXPECT_FALSE(engine::Director::instance().isTransitioning()) << "on the band";
    pressBack();
    EXPECT_FALSE(engine::Director::instance().isTransitioning()) << "the back key does nothing here";

    host().clearCalls();
    tap({320.0f, band + 1.0f});
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    EXPECT_FALSE(r->done);
    EXPECT_EQ(host().callsTo("showInterstitialAd").size(), 1u);
    EXPECT_EQ(host().callsTo("loadRectangleAd").size(), 1u);
    // A second touch reaching the screen (the handler called as the dispatch would) does nothing.
    host().clearCalls();
    audio().clear();
    EXPECT_TRUE(r->onTouchBegan(engine::Touch(1, {320.0f, h / 2.0f}, {})));
    EXPECT_TRUE(host().calls().empty());
    EXPECT_TRUE(audio().effectsPlayed().empty());
    finishFade();
    EXPECT_EQ(runningScreenName(), "MenuLayer");
    EXPECT_EQ(Helper::getCurrentCoin(), 30) << "banked once";
}

TEST_F(ResultCoinLayerTest, InterstitialWaitsForItsPacing) {
    Helper::interstitialAdShown();
    ResultCoinLayer* r = openResult(1, 3);
    ASSERT_NE(r, nullptr);
    runUntilDone(*r);
    host().clearCalls();
    tap({320.0f, 500.0f});
    EXPECT_TRUE(host().callsTo("showInterstitialAd").empty());
    EXPECT_EQ(host().callsTo("loadRectangleAd").size(), 1u);
    finishFade();
    EXPECT_EQ(runningScreenName(), "MenuLayer");
}

TEST_F(ResultCoinLayerTest, TheRoundHandsItsCoinsOverOnce) {
    Helper::saveCurrentCoin(1000);
    freshDirector();
    engine::Ref<engine::Scene> scene = CoinGetLayer::sceneWithInt(3);
    ASSERT_TRUE(scene);
    auto* round = dynamic_cast<CoinGetLayer*>(scene->children().front().get());
    ASSERT_NE(round, nullptr);
    runScene(scene);
    // The last frames of a round that took 42 coins.
    round->endIntro();
    round->timeLeft = 0.05f;
    round->coins = 42;

    int results = 0;
    int handed = -1;
    ResultCoinLayer* shown = nullptr;
    for (int frame = 0; frame < 200; ++frame) {
        runFrames(1);
        auto* now = dynamic_cast<ResultCoinLayer*>(
            engine::Director::instance().runningScene()->children().front().get());
        if (now != nullptr && now != shown) {
            // The round is still fading out here, its loop stopped: its coins are final.
            handed = round->coins;
            shown = now;
            ++results;
        }
    }
    ASSERT_EQ(results, 1);
    EXPECT_EQ(shown->stage, 3);
    EXPECT_GE(handed, 42) << "the runner may still take a coin in the last frames";
    EXPECT_EQ(shown->coins, handed);
    EXPECT_EQ(Helper::getCurrentCoin(), 1000 + handed) << "banked once";
    EXPECT_EQ(Helper::getStageHighCoin(3), handed);
}

TEST_F(ResultCoinLayerTest, CreationSwapsTheFooterForTheRectangle) {
    ResultCoinLayer* r = openResult(1, 3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(host().callNames(), (std::vector<std::string>{"hideFooterAd", "showRectangleAd"}));
}

} // namespace

namespace {

class ResultCoinLayoutTest : public StagesFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ResultCoinLayoutTest, LabelsSitOverTheBottomPanelOnEveryBand) {
    const float h = GetParam();
    setScreen({640.0f, h}, {640.0f, h});
    ResultCoinLayer* r = openResult(4, 12);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->widgets().gotCoinLabel->getAnchorPoint(), (engine::Vec2{0.5f, 1.0f}));
    EXPECT_EQ(r->widgets().gotCoinLabel->getPosition(), (engine::Vec2{320.0f, 300.0f}));
    EXPECT_EQ(r->widgets().recordLabel->getPosition(),
              (engine::Vec2{320.0f, 300.0f - (r->widgets().gotCoinLabel->getContentSize().height - 2.0f)}));
    EXPECT_EQ(r->widgets().recordLabel->getColor(), (engine::Color3{255, 0, 0}));
    const engine::Node* panel = r->widgets().purseLabel->parent();
    EXPECT_EQ(panel->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));
    EXPECT_EQ(panel->getPosition(), (engine::Vec2{320.0f, 0.0f}));
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    EXPECT_EQ(r->widgets().purseLabel->getPosition(), (engine::Vec2{500.0f, 84.0f}));
    EXPECT_NE(ScreenFixture::findLabel(*r, "Stage 4"), nullptr);
    EXPECT_NE(ScreenFixture::findLabel(*r, "Lv.0"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bands, ResultCoinLayoutTest, ::testing::Values(960.0f, 1252.0f), BandName());

} // namespace
