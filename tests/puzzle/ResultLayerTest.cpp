// The puzzle result screen: experience and level-ups, the bonus, records, the way on and sharing.
#include "puzzle/ResultLayer.h"
#include "tests/screens/ScreenFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "puzzle/GameLayer.h"
#include "screens/ModalLayer.h"
#include "services/Helper.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class ResultLayerTest : public ScreenFixture {
protected:
    // A player of `level` with `exp` experience and `purse` coins.
    static void profile(int level, int exp, int purse) {
        Helper::saveMainLevel(level);
        Helper::saveMainExp(exp);
        Helper::saveCurrentCoin(purse);
    }

    static void storeHighScore(int score, int mode) {
        Helper::saveHighScore(score, mode);
        Helper::saveHighScoreHash(Helper::calcHash(score, mode), mode);
    }

    ResultLayer* show(int mode, int score, int coins, int maxCombo) {
        engine::Ref<ResultLayer> layer = ResultLayer::createWithInt(mode, score, coins, maxCombo);
        EXPECT_TRUE(layer);
        ResultLayer* raw = layer.get();
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        scene->addChild(layer);
        runScene(scene);
        runFrames(1);
        return raw;
    }

    static std::string dialogMessage(ResultLayer& result) {
        if (!result.modals.isOpen()) {
            return "";
        }
        std::vector<const engine::Label*> labels = labelsUnder(*result.modals.modal()->getPanel());
        return labels.size() >= 2 ? labels[1]->getString() : "?";
    }

    static std::string barText(ResultLayer& result, int tag) {
        return static_cast<const engine::Label*>(result.widgets().bottomBar->getChildByTag(tag))->getString();
    }
    static float fillWidth(ResultLayer& result) {
        return result.widgets().bottomBar->getChildByTag(ResultLayer::kFillTag)->getContentSize().width;
    }

    bool onMenu() {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return scene != nullptr && scene->children().front()->getName() == "MenuLayer";
    }
};

struct ExpCase {
    int level, exp, coins;
    int levelAfter, expAfter;
    const char* announced; // the dialog's message, "" for none
};

TEST_F(ResultLayerTest, CoinsBecomeExperienceWithLevelUpsTheCapAndTheUnlockTheyReach) {
    const ExpCase cases[] = {
        {3, 450, 100, 4, 50, ""},
        {0, 0, 500, 1, 0, "A new action stage is open!"},
        {4, 499, 1, 5, 0, "A new puzzle mode is ready to play!"},
        {9, 900, 150, 10, 50, "A new item is ready to use!"},
        {14, 1400, 100, 15, 0, "A new action stage is open!"},
        {19, 1500, 500, 20, 0, "A new puzzle mode is ready to play!"},
        {4, 0, 1501, 6, 1, ""},
        {0, 0, 2000, 4, 0, ""},
        {3, 0, 1000, 5, 0, "A new puzzle mode is ready to play!"},
        {998, 0, 25000, 999, 15000, ""},
        {999, 5, 100, 999, 5, ""},
        {7, 10, 0, 7, 10, ""},
    };
    for (const ExpCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.exp) + " +" + std::to_string(c.coins));
        profile(c.level, c.exp, 1000);
        ResultLayer* result = show(0, 0, c.coins, 0);
        EXPECT_EQ(Helper::getMainLevel(), c.levelAfter);
        EXPECT_EQ(Helper::getMainExp(), c.expAfter);
        EXPECT_EQ(result->savedLevel, c.levelAfter);
        EXPECT_EQ(Helper::getCurrentCoin(), 1000 + c.coins);
        EXPECT_EQ(dialogMessage(*result), c.announced);
        EXPECT_EQ(result->unlockDialogOpened, *c.announced != '\0');
        // The bar starts from the profile before the round.
        EXPECT_EQ(barText(*result, ResultLayer::kLevelTag), "Lv." + std::to_string(c.level));
        if (result->modals.isOpen()) {
            closeDialog(result->modals);
        }
        runFrames(300);
        ASSERT_TRUE(result->finished);
        EXPECT_EQ(barText(*result, ResultLayer::kLevelTag), "Lv." + std::to_string(c.levelAfter));
        if (c.levelAfter >= 999) {
            EXPECT_EQ(barText(*result, ResultLayer::kExpTextTag), "Max level");
            EXPECT_FLOAT_EQ(fillWidth(*result), 310.0f);
        } else {
            const int need = Helper::getMaxExpForMain(c.levelAfter);
            EXPECT_EQ(barText(*result, ResultLayer::kExpTextTag),
                      "Next: " + Helper::addConma(need - c.expAfter));
            EXPECT_NEAR(fillWidth(*result),
                        310.0f * static_cast<float>(c.expAfter) / static_cast<float>(need), 0.01f);
        }
    }
}

TEST_F(ResultLayerTest, TheBarCountsThroughTheLevelUpWithOneCoinSoundPerRise) {
    profile(3, 450, 0);
    ResultLayer* result = show(0, 1000, 100, 1);
    ASSERT_GT(result->bonus, 0);
    runFrames(90 + 60 - 1);
    ASSERT_EQ(result->shownLevel, 3);
    audio().clear();
    int rises = 0;
    int lastLevel = result->shownLevel;
    while (!result->finished) {
        runFrames(1);
        rises += result->shownLevel != lastLevel ? 1 : 0;
        lastLevel = result->shownLevel;
    }
    EXPECT_EQ(rises, 1);
    std::vector<std::string> effects = audio().effectsPlayed();
    // One for the rising "+ 100" labels, one for the level-up.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "ogg/coinp.ogg"), 2);
    EXPECT_EQ(result->shownLevel, 4);
}

struct BonusCase {
    int coins, level, combo;
    int bonus;
};

TEST_F(ResultLayerTest, TheBonusUsesTheLevelBeforeTheRoundCappedAt100In32BitIntegers) {
    const BonusCase cases[] = {
        {10, 150, 7, 1400},
        {10, 5, 7, 70},
        {100, 0, 50, 0},
        {0, 50, 9, 0},
        // 2,000,000 x 100 x 20 = 4e9 wraps to -294,967,296 in 32 bits; x 0.2f in float.
        {2'000'000, 100, 20, static_cast<int>(-294'967'296.0f * 0.2f)},
        {INT_MAX, 100, INT_MAX,
         static_cast<int>(
             static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(INT_MAX) * 100u *
                                                          static_cast<std::uint32_t>(INT_MAX))) *
             0.2f)},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " " + std::to_string(c.level) + " " + std::to_string(c.combo));
        EXPECT_EQ(ResultLayer::comboBonus(c.coins, c.level, c.combo), c.bonus);
    }

    profile(150, 0, 0);
    ResultLayer* result = show(1, 5000, 10, 7);
    EXPECT_EQ(result->bonus, 1400);
    EXPECT_EQ(result->total, 6400);
    EXPECT_NE(findLabel(*result, "( Lv.100 × 10 coins × 7 combo × 0.2 )"), nullptr);
    runFrames(89);
    EXPECT_EQ(result->widgets().bonusLabel->getString(), "Bonus : 1,400");
    EXPECT_EQ(result->widgets().totalLabel->getString(), "Total : 0");
    runFrames(60);
    EXPECT_EQ(result->widgets().totalLabel->getString(), "Total : 6,400");
    EXPECT_TRUE(result->widgets().shareMenu->isVisible());
}

struct RecordCase {
    const char* name;
    int stored;    // the stored high score (with its hash)
    bool tampered; // its hash broken afterwards
    int total;
    bool newRecord;
    int sent;
};

TEST_F(ResultLayerTest, TheTotalBecomesTheHighScoreOnlyWhenItBeatsAnHonestRecord) {
    const RecordCase cases[] = {
        {"beats", 1000, false, 1001, true, 1001},
        {"equal", 1000, false, 1000, false, 1000},
        {"below", 1000, false, 999, false, 1000},
        {"tampered record counts as none", 900000, true, 5, true, 5},
        {"first record", 0, false, 1, true, 1},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        storeHighScore(c.stored, 2);
        if (c.tampered) {
            Helper::saveHighScoreHash(Helper::getSavedHighScoreHash(2) + 1, 2);
        }
        host().clearCalls();
        profile(0, 0, 0);
        ResultLayer* result = show(2, c.total, 0, 0);
        EXPECT_EQ(result->newRecord, c.newRecord);
        EXPECT_EQ(Helper::getSavedHighScore(2), c.sent);
        const std::vector<RecordingHost::Call> sent = host().callsTo("sendScore");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(std::get<std::int32_t>(sent[0].args[0]), 2);
        EXPECT_EQ(std::get<std::int32_t>(sent[0].args[1]), c.sent);
        runFrames(300);
        EXPECT_EQ(result->widgets().newRecordLabel->isVisible(), c.newRecord);
        EXPECT_EQ(Helper::getSavedHighScore(0), 0) << "other modes keep theirs";
    }
}

TEST_F(ResultLayerTest, ThePurseNeverPassesItsCap) {
    profile(0, 0, 999'999'000);
    ResultLayer* result = show(0, 0, 5000, 0);
    EXPECT_EQ(Helper::getCurrentCoin(), 999'999'999);
    EXPECT_EQ(result->widgets().coinLabel->getString(), "999,999,000");
    runFrames(300);
    EXPECT_EQ(result->widgets().coinLabel->getString(), "999,999,999");

    profile(0, 0, 999'999'999);
    result = show(0, 0, INT_MAX, 0);
    EXPECT_EQ(Helper::getCurrentCoin(), 999'999'999);
    runFrames(160);
    EXPECT_EQ(result->widgets().coinLabel->getString(), "999,999,999");
}

TEST_F(ResultLayerTest, AnEmptyRoundStillRunsTheCoinPhaseAndShowsNoShareOrRecord) {
    profile(2, 100, 300);
    ResultLayer* result = show(0, 0, 0, 0);
    EXPECT_EQ(Helper::getCurrentCoin(), 300);
    EXPECT_EQ(Helper::getMainExp(), 100);
    // Bonus and total are skipped at once (one frame each), then 150 coin frames.
    runFrames(1);
    EXPECT_EQ(result->bonusFrames, 0);
    EXPECT_EQ(result->totalFrames, 0);
    EXPECT_EQ(result->getChildByTag(1), nullptr);
    runFrames(1);
    ASSERT_NE(result->getChildByTag(1), nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(result->getChildByTag(1))->getString(), "+ 0");
    EXPECT_NE(result->getChildByTag(2), nullptr);
    EXPECT_FALSE(result->finished);
    runFrames(148);
    EXPECT_FALSE(result->finished);
    runFrames(1);
    EXPECT_TRUE(result->finished);
    EXPECT_FALSE(result->widgets().shareMenu->isVisible());
    EXPECT_FALSE(result->widgets().newRecordLabel->isVisible());
    runFrames(150);
    EXPECT_EQ(result->getChildByTag(1), nullptr) << "the rising labels go after 2.5 s";
    EXPECT_EQ(result->getChildByTag(2), nullptr);
}

TEST_F(ResultLayerTest, OnlyATouchAboveTheBarAfterTheCountUpLeavesWithAnInterstitialWhenPaced) {
    struct Case {
        std::int64_t sinceLastAd;
        bool interstitial;
    };
    for (const Case& c : {Case{200, true}, Case{199, false}}) {
        SCOPED_TRACE(c.sinceLastAd);
        engine::Clock::set(kStartTime);
        Helper::interstitialAdShown();
        engine::Clock::set(kStartTime + c.sinceLastAd);
        profile(20, 0, 0);
        ResultLayer* result = show(0, 100, 10, 3);
        // Before the count-up has ended nothing leaves, anywhere.
        tap({320.0f, 600.0f});
        runFrames(250);
        ASSERT_FALSE(result->finished);
        tap({320.0f, 600.0f});
        runFrames(60);
        ASSERT_TRUE(result->finished);
        EXPECT_FALSE(onMenu());
        // In the bottom bar, up to 114 points, never.
        tap({320.0f, 114.0f});
        tap({100.0f, 5.0f});
        EXPECT_FALSE(onMenu());
        host().clearCalls();
        tap({320.0f, 115.0f});
        EXPECT_TRUE(onMenu());
        const std::vector<std::string> names = host().callNames();
        const auto first = [&names](const char* name) {
            return std::find(names.begin(), names.end(), name) - names.begin();
        };
        EXPECT_LT(first("hideRectangleAd"), first("showFooterAd"));
        EXPECT_EQ(std::count(names.begin(), names.end(), "showInterstitialAd"), c.interstitial ? 1 : 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), "loadRectangleAd"), 1);
        runFrames(30);
    }
}

TEST_F(ResultLayerTest, AnUnlockDialogHoldsTheCountUpAndTheRectangleUntilItCloses) {
    host().clearCalls();
    profile(4, 0, 0);
    ResultLayer* result = show(0, 100, 500, 0);
    EXPECT_EQ(host().callsTo("hideRectangleAd").size(), 1u);
    EXPECT_EQ(host().callsTo("showRectangleAd").size(), 0u);
    EXPECT_EQ(host().callsTo("hideFooterAd").size(), 1u);
    runFrames(200);
    EXPECT_EQ(result->bonusFrames, 90) << "nothing counts while the dialog stands";
    closeDialog(result->modals);
    EXPECT_EQ(host().callsTo("showRectangleAd").size(), 1u);
    EXPECT_FALSE(result->unlockDialogOpened);

    host().clearCalls();
    profile(4, 0, 0);
    show(0, 100, 10, 0);
    EXPECT_EQ(host().callsTo("showRectangleAd").size(), 1u);
    EXPECT_EQ(host().callsTo("hideRectangleAd").size(), 0u);
}

TEST_F(ResultLayerTest, TheRoundsResultButtonLandsHereWithTheRoundsFigures) {
    profile(0, 0, 100);
    engine::Ref<GameLayer> board = GameLayer::createWithInt(1, {});
    ASSERT_TRUE(board);
    board->score = 4321;
    board->totalDelNum = 60;
    board->maxCombo = 4;
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(board);
    runScene(scene);
    board->push_result();
    board->push_result();
    auto* result =
        dynamic_cast<ResultLayer*>(engine::Director::instance().runningScene()->children().front().get());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    EXPECT_EQ(result->mode, 1);
    EXPECT_EQ(result->score, 4321);
    EXPECT_EQ(result->coins, 60);
    EXPECT_EQ(result->maxCombo, 4);
    EXPECT_EQ(Helper::getCurrentCoin(), 160);
    runFrames(30);
    EXPECT_FALSE(engine::Director::instance().isTransitioning());
}

TEST_F(ResultLayerTest, TheShareButtonHandsTheHostTheTotalAndTheMode) {
    struct Case {
        const char* platform;
        bool hashtag;
    };
    for (const Case& c : {Case{"android", true}, Case{"ios", false}}) {
        SCOPED_TRACE(c.platform);
        engine::Device::setPlatform(c.platform);
        profile(0, 0, 0);
        ResultLayer* result = show(1, 12345, 0, 0);
        host().clearCalls();
        result->twitter_button_pushed(nullptr);
        const std::vector<RecordingHost::Call> shares = host().callsTo("commonShare");
        ASSERT_EQ(shares.size(), 1u);
        const std::string expected = "I scored 12,345(Match 4) in Coin Cascade! Can you beat it? " +
                                     Helper::getShareURL() + (c.hashtag ? " #CoinCascade " : " ");
        EXPECT_EQ(std::get<HostText>(shares[0].args[0]).value_or(""), expected);
    }
    engine::Device::setPlatform("");
}

} // namespace
