// Stage selection: locks and waits, the reward video, browsing, play, back, idle and the layout.
#include "action/SelectStageLayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/MenuLayer.h"
#include "screens/ScrollLayer.h"
#include "services/Helper.h"
#include "tests/action/StagesFixture.h"
#include "tests/support/CaseNames.h"

#include <string>

namespace {

class SelectStageLayerTest : public StagesFixture {
protected:
    // Opens the selection on `stage` with the player at `level`.
    SelectStageLayer* openAt(int stage, int level = 0) {
        Helper::saveMainLevel(level);
        Helper::saveStage(stage);
        return openStages();
    }
    // One second of frames, as the once-a-second refresh sees it.
    void runSecond() { runFrames(60); }

    static bool playable(const SelectStageLayer& s) {
        const SelectStageLayer::Widgets w = s.widgets();
        return w.playButton->isEnabled() && w.canPlayLabel->isVisible() && !w.cannotPlayLabel->isVisible() &&
               !w.waitingLabel->isVisible() && !w.movieButton->isEnabled();
    }
    static bool waiting(const SelectStageLayer& s) {
        const SelectStageLayer::Widgets w = s.widgets();
        return !w.playButton->isEnabled() && !w.canPlayLabel->isVisible() && w.cannotPlayLabel->isVisible() &&
               w.waitingLabel->isVisible();
    }
};

TEST_F(SelectStageLayerTest, StageOpensAtItsUnlockLevelAndNotOneBelow) {
    for (int stage = 1; stage <= 15; ++stage) {
        const int unlock = Helper::getStageUnlockLevel(stage);
        SCOPED_TRACE("stage " + std::to_string(stage) + " unlock level " + std::to_string(unlock));
        if (unlock > 0) {
            SelectStageLayer* below = openAt(stage, unlock - 1);
            ASSERT_NE(below, nullptr);
            EXPECT_TRUE(below->widgets().lockPicture->isVisible());
            EXPECT_EQ(below->widgets().lockLabel->getString(), "Lv." + std::to_string(unlock) + "〜");
            EXPECT_FALSE(below->widgets().playButton->isEnabled());
            EXPECT_FALSE(below->widgets().movieButton->isEnabled());
            EXPECT_FALSE(below->widgets().canPlayLabel->isVisible());
            EXPECT_FALSE(below->widgets().cannotPlayLabel->isVisible());
            EXPECT_FALSE(below->widgets().waitingLabel->isVisible());
        }
        SelectStageLayer* at = openAt(stage, unlock);
        ASSERT_NE(at, nullptr);
        EXPECT_FALSE(at->widgets().lockPicture->isVisible());
        EXPECT_TRUE(playable(*at));
    }
    // The first three stages need no level at all; the fourth needs level 1.
    EXPECT_EQ(Helper::getStageUnlockLevel(3), 0);
    EXPECT_EQ(Helper::getStageUnlockLevel(4), 1);
}

TEST_F(SelectStageLayerTest, WaitingTimeCountsDownToPlayable) {
    const int wait = Helper::getStageRecoverSecond(2); // 600 s
    ASSERT_EQ(wait, 600);
    // Today, and past a 32-bit time_t's end (2038-01-19): the last play is stored and read back whole.
    for (const std::int64_t t : {kStartTime, std::int64_t{4'102'444'800}}) {
        struct Case {
            std::int64_t now;
            const char* label;
            bool playable;
        } cases[] = {
            {t, "Ready in 10:00", false},
            {t + 1, "Ready in 09:59", false},
            {t + wait - 1, "Ready in 00:01", false},
            {t + wait, "Ready in 00:00", true},
            {t + wait + 5000, "Ready in 00:00", true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(t) + " " + c.label);
            engine::Clock::set(c.now);
            Helper::saveLastPlayDate(2, t);
            SelectStageLayer* s = openAt(2);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(Helper::getSavedLastPlayDate(2), t);
            EXPECT_EQ(s->widgets().waitingLabel->getString(), c.label);
            EXPECT_EQ(playable(*s), c.playable);
            EXPECT_EQ(waiting(*s), !c.playable);
            EXPECT_EQ(s->widgets().movieButton->isEnabled(), !c.playable);
        }
    }
}

TEST_F(SelectStageLayerTest, RefreshEverySecondMakesTheStagePlayableWithoutInput) {
    const int wait = Helper::getStageRecoverSecond(1);
    Helper::saveLastPlayDate(1, kStartTime - wait + 2);
    SelectStageLayer* s = openAt(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->widgets().waitingLabel->getString(), "Ready in 00:02");

    engine::Clock::advance(1);
    runSecond();
    EXPECT_EQ(s->widgets().waitingLabel->getString(), "Ready in 00:01");
    EXPECT_TRUE(waiting(*s));

    engine::Clock::advance(1);
    runSecond();
    EXPECT_TRUE(playable(*s));
}

TEST_F(SelectStageLayerTest, ClockSetBackOrForwardIsFollowedWithinASecond) {
    const int wait = Helper::getStageRecoverSecond(3);
    Helper::saveLastPlayDate(3, kStartTime);
    SelectStageLayer* s = openAt(3);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(waiting(*s));

    // Set back before the last play: the full wait again, counted from the new now.
    engine::Clock::set(kStartTime - 10'000);
    runSecond();
    EXPECT_EQ(s->widgets().waitingLabel->getString(), "Ready in " + Helper::addColon(wait));
    EXPECT_TRUE(waiting(*s));
    EXPECT_EQ(Helper::getSavedLastPlayDate(3), kStartTime - 10'000);

    // Jumped past the wait: open at the next refresh.
    engine::Clock::set(kStartTime - 10'000 + wait);
    runSecond();
    EXPECT_TRUE(playable(*s));
}

TEST_F(SelectStageLayerTest, NoVideoOnTheHostKeepsTheVideoButtonGrey) {
    host().answer("canShowRewardAd", false);
    Helper::saveLastPlayDate(1, kStartTime);
    SelectStageLayer* s = openAt(1);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(waiting(*s));
    EXPECT_FALSE(s->widgets().movieButton->isEnabled());
    EXPECT_EQ(s->widgets().movieButton->currentLook(), engine::ImageButton::Look::Disabled);

    tapOn(*s->widgets().movieButton);
    EXPECT_TRUE(host().callsTo("showRewardAd").empty());

    // A video that loads later lights the button at the next refresh.
    host().answer("canShowRewardAd", true);
    runSecond();
    EXPECT_TRUE(s->widgets().movieButton->isEnabled());
}

TEST_F(SelectStageLayerTest, PaidVideoClearsTheWaitOfTheStageItWasAskedFor) {
    Helper::saveMainLevel(1);
    Helper::saveLastPlayDate(4, kStartTime);
    SelectStageLayer* s = openAt(4, 1);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(waiting(*s));

    tapOn(*s->widgets().movieButton);
    EXPECT_EQ(host().callsTo("showRewardAd").size(), 1u);
    EXPECT_EQ(Helper::getMovieStage(), 4);

    // While the video plays the player browses on; the video pays for stage 4, not the one shown.
    Helper::saveLastPlayDate(5, kStartTime);
    Helper::saveMainLevel(3);
    tapOn(*s->widgets().nextButton);
    ASSERT_EQ(s->stage, 5);
    Helper::movieSucceeded();
    runSecond();
    EXPECT_TRUE(waiting(*s)) << "stage 5 was not paid for";

    tapOn(*s->widgets().prevButton);
    ASSERT_EQ(s->stage, 4);
    EXPECT_TRUE(playable(*s));
    EXPECT_EQ(Helper::getSavedLastPlayDate(4), 0);
}

TEST_F(SelectStageLayerTest, SkippedVideoLeavesTheWait) {
    Helper::saveLastPlayDate(2, kStartTime);
    SelectStageLayer* s = openAt(2);
    ASSERT_NE(s, nullptr);
    tapOn(*s->widgets().movieButton);
    ASSERT_EQ(host().callsTo("showRewardAd").size(), 1u);
    // The host closes a skipped video without reporting it watched.
    for (int i = 0; i < 5; ++i) {
        engine::Clock::advance(1);
        runSecond();
    }
    EXPECT_TRUE(waiting(*s));
    EXPECT_EQ(Helper::getSavedLastPlayDate(2), kStartTime);
}

TEST_F(SelectStageLayerTest, PrevAndNextStopAtTheEnds) {
    SelectStageLayer* s = openAt(1, 999);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->widgets().prevButton->isVisible());
    EXPECT_TRUE(s->widgets().nextButton->isVisible());
    audio().clear();
    s->back(nullptr);
    EXPECT_EQ(s->stage, 1);
    EXPECT_TRUE(audio().effectsPlayed().empty()) << "no button sound for a press that does nothing";

    for (int i = 2; i <= 15; ++i) {
        tapOn(*s->widgets().nextButton);
        ASSERT_EQ(s->stage, i);
        EXPECT_EQ(Helper::getSavedStage(), i);
        EXPECT_EQ(s->widgets().stageTitleLabel->getString(), "Stage " + std::to_string(i));
        EXPECT_EQ(s->widgets().playStageLabel->getString(), "STAGE " + std::to_string(i));
    }
    EXPECT_TRUE(s->widgets().prevButton->isVisible());
    EXPECT_FALSE(s->widgets().nextButton->isVisible());
    s->next(nullptr);
    EXPECT_EQ(s->stage, 15);
    // A tap where the hidden button is reaches no button.
    tapOn(*s->widgets().nextButton);
    EXPECT_EQ(s->stage, 15);
}

TEST_F(SelectStageLayerTest, ShownStageAndItsBestComeBackAfterARestart) {
    Helper::saveStageHighCoin(3, 1234);
    SelectStageLayer* s = openAt(1);
    ASSERT_NE(s, nullptr);
    tapOn(*s->widgets().nextButton);
    tapOn(*s->widgets().nextButton);
    ASSERT_EQ(s->stage, 3);

    // The app is closed and started again on the same store.
    const std::string file = (tempDir() / "settings.db").string();
    engine::Director::instance().reset();
    engine::SettingsStore::closeShared();
    engine::SettingsStore::openShared(file);

    SelectStageLayer* again = openStages();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stage, 3);
    EXPECT_EQ(again->widgets().stageTitleLabel->getString(), "Stage 3");
    EXPECT_EQ(again->widgets().stageInfoLabel->getString(), "Best Coins : 1,234");
    ASSERT_NE(again->widgets().stagePicture->getTexture(), nullptr);
}

TEST_F(SelectStageLayerTest, PlayStartsTheRoundOnlyWhenOpenAndNotWaiting) {
    // The play button's press as its menu hands it over, also where the button cannot be reached.
    const engine::Ref<engine::Node> playPress = engine::Node::create();
    playPress->setTag(SelectStageLayer::kPlayTag);
    Helper::saveLastPlayDate(6, 0);
    SelectStageLayer* locked = openAt(6, 14);
    ASSERT_NE(locked, nullptr);
    locked->button_pushed(playPress.get());
    EXPECT_FALSE(engine::Director::instance().isTransitioning());

    Helper::saveLastPlayDate(2, kStartTime);
    SelectStageLayer* waitingStage = openAt(2);
    ASSERT_NE(waitingStage, nullptr);
    waitingStage->button_pushed(playPress.get());
    EXPECT_FALSE(engine::Director::instance().isTransitioning());

    SelectStageLayer* open = openAt(6, 15);
    ASSERT_NE(open, nullptr);
    tapOn(*open->widgets().playButton);
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    EXPECT_FALSE(open->isScheduled(&SelectStageLayer::checkSleep));
    finishFade();
    EXPECT_EQ(runningScreenName(), "CoinGetLayer");
}

TEST_F(SelectStageLayerTest, BackGoesToTheMenuUnlessTheResumePanelIsUp) {
    SelectStageLayer* s = openAt(1);
    ASSERT_NE(s, nullptr);
    s->enterForeground();
    s->enterForeground();
    ASSERT_NE(s->getChildByTag(IdleWatch::kPanelTag), nullptr);
    int panels = 0;
    for (const auto& child : s->children()) {
        panels += child->getTag() == IdleWatch::kPanelTag ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);
    pressBack();
    EXPECT_FALSE(engine::Director::instance().isTransitioning());

    s->removeChild(s->getChildByTag(IdleWatch::kPanelTag));
    pressBack();
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    finishFade();
    EXPECT_EQ(runningScreenName(), "MenuLayer");
}

TEST_F(SelectStageLayerTest, TheMainMenusCollectCoinsRowOpensItAndItsBackReturns) {
    Helper::finishFirstPlay(0);
    Helper::finishFirstPlay(1);
    freshDirector();
    engine::Ref<engine::Scene> menuScene = MenuLayer::sceneWithInt(0, 0, 0, 0, 0);
    ASSERT_TRUE(menuScene);
    auto* menu = dynamic_cast<MenuLayer*>(menuScene->children().front().get());
    ASSERT_NE(menu, nullptr);
    runScene(menuScene);
    menu->scrollLayer->setSelectedIndex(2);
    runFrames(1);
    finishFade();
    ASSERT_EQ(runningScreenName(), "SelectStageLayer");

    pressBack();
    finishFade();
    EXPECT_EQ(runningScreenName(), "MenuLayer");
}

TEST_F(SelectStageLayerTest, AMinuteIdleOpensTheResumePanelAndATouchPutsItOff) {
    SelectStageLayer* s = openAt(1);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 59; ++i) {
        runSecond();
    }
    EXPECT_EQ(s->getChildByTag(IdleWatch::kPanelTag), nullptr);
    // A touch on the bare background counts as input.
    tap({20.0f, engine::Director::instance().visibleSize().height / 2.0f});
    EXPECT_FLOAT_EQ(s->idleWatch.idleSeconds(), 0.0f);
    for (int i = 0; i < 55; ++i) {
        runSecond();
    }
    EXPECT_EQ(s->getChildByTag(IdleWatch::kPanelTag), nullptr);
    for (int i = 0; i < 10; ++i) {
        runSecond();
    }
    EXPECT_NE(s->getChildByTag(IdleWatch::kPanelTag), nullptr);
    EXPECT_FLOAT_EQ(s->idleWatch.idleSeconds(), 0.0f);
}

TEST_F(SelectStageLayerTest, FooterAdComesBackWhenTheRectangleIsLeftShown) {
    SelectStageLayer* s = openAt(1);
    ASSERT_NE(s, nullptr);
    host().answer("isRectangleAdShown", true);
    host().clearCalls();
    ASSERT_FALSE(audio().isMusicPlaying());
    runSecond();
    EXPECT_EQ(host().callsTo("showFooterAd").size(), 1u);
    EXPECT_EQ(host().callsTo("hideRectangleAd").size(), 1u);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(audio().currentMusic(), "ogg/menu_bgm.ogg");

    // Under the resume panel the rectangle belongs to the panel.
    s->enterForeground();
    host().clearCalls();
    runSecond();
    EXPECT_TRUE(host().callsTo("hideRectangleAd").empty());
}

TEST_F(SelectStageLayerTest, ArrowBobsOverPlayOnlyBeforeTheFirstActionRound) {
    SelectStageLayer* fresh = openAt(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getChildByTag(SelectStageLayer::kArrowTag), nullptr) << "the puzzle comes first";

    Helper::finishFirstPlay(0);
    SelectStageLayer* s = openAt(1);
    ASSERT_NE(s, nullptr);
    engine::Node* arrow = s->getChildByTag(SelectStageLayer::kArrowTag);
    ASSERT_NE(arrow, nullptr);
    const float y = arrow->getPositionY();
    EXPECT_FLOAT_EQ(arrow->getPositionX(), 640.0f * 0.25f);
    EXPECT_EQ(arrow->getLocalZOrder(), 999);
    runFrames(25);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), y + 50.0f);
    runFrames(25);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), y);
    runFrames(10);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), y + 20.0f);

    Helper::finishFirstPlay(1);
    SelectStageLayer* later = openAt(1);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->getChildByTag(SelectStageLayer::kArrowTag), nullptr);
}

} // namespace

namespace {

class SelectStageLayoutTest : public StagesFixture, public ::testing::WithParamInterface<float> {};

TEST_P(SelectStageLayoutTest, ElementsSitWhereTheBandHeightPutsThem) {
    const float h = GetParam();
    setScreen({640.0f, h}, {640.0f, h});
    Helper::saveLastPlayDate(1, kStartTime);
    SelectStageLayer* s = openStages();
    ASSERT_NE(s, nullptr);
    const float m = (h - 960.0f) * 0.5f;
    const float header = 114.0f;
    // The title frame is 70 points tall; Y is 5 points under it.
    const float y = h - header - 5.0f - m - 70.0f - 5.0f;
    const float mid = y - 180.0f;
    const float z = mid - 100.0f - 5.0f;

    EXPECT_FLOAT_EQ(s->verticalMargin, m);
    struct Place {
        const char* what;
        const engine::Node* node;
        engine::Vec2 anchor;
        engine::Vec2 position;
    } places[] = {
        {"stage title", s->widgets().stageTitleLabel, {0.5f, 1.0f}, {320.0f, y}},
        {"stage info", s->widgets().stageInfoLabel, {0.5f, 1.0f}, {320.0f, y - 43.0f}},
        {"picture", s->widgets().stagePicture, {0.5f, 0.5f}, {320.0f, mid}},
        {"lock", s->widgets().lockPicture, {0.5f, 0.5f}, {320.0f, mid}},
        {"prev", s->widgets().prevButton, {0.0f, 0.5f}, {10.0f, mid}},
        {"next", s->widgets().nextButton, {1.0f, 0.5f}, {630.0f, mid}},
        {"can play", s->widgets().canPlayLabel, {0.5f, 1.0f}, {320.0f, z}},
        {"cannot play", s->widgets().cannotPlayLabel, {0.5f, 1.0f}, {320.0f, z}},
        {"waiting",
         s->widgets().waitingLabel,
         {0.5f, 1.0f},
         {320.0f, z - s->widgets().cannotPlayLabel->getContentSize().height - 5.0f}},
        {"play", s->widgets().playButton, {0.5f, 0.5f}, {160.0f, 130.0f}},
        {"video", s->widgets().movieButton, {0.5f, 0.5f}, {480.0f, 130.0f}},
        {"coins", s->widgets().coinLabel, {0.5f, 0.5f}, {500.0f, 0.75f * header}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.node->getAnchorPoint(), p.anchor);
        EXPECT_EQ(p.node->getPosition(), p.position);
    }
    EXPECT_EQ(s->widgets().stagePicture->getContentSize(), s->widgets().lockPicture->getContentSize());
    EXPECT_EQ(s->widgets().coinLabel->parent()->getPosition(), (engine::Vec2{0.0f, h}));
    EXPECT_EQ(s->widgets().playButton->parent()->parent()->getLocalZOrder(), 3)
        << "the play menu sits in the band";
}

INSTANTIATE_TEST_SUITE_P(Bands, SelectStageLayoutTest, ::testing::Values(960.0f, 1252.0f), BandName());

} // namespace
