// The menu screen: where each row and button leads, ads, back, the header, rewards and idle.
#include "tests/screens/MenuFixture.h"

#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/FontCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/InterstitialLayer.h"
#include "screens/ModalLayer.h"
#include "screens/Screen.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Footer buttons of the main menu at their centres (design points, no banner): Back, then
// Setting, Friends and Ranking at w (3 + 2i) / 8, hanging 10 points below the footer's top.
constexpr engine::Vec2 kBackMain{80.0f, 80.0f};
constexpr engine::Vec2 kBackCentred{320.0f, 80.0f};
constexpr engine::Vec2 kSetting{240.0f, 100.0f};
constexpr engine::Vec2 kRanking{560.0f, 100.0f};

class MenuLayerTest : public MenuFixture {
protected:
    void restartStore() {
        engine::SettingsStore::closeShared();
        engine::SettingsStore::openShared((tempDir() / "settings.db").string());
    }
    int effects() const {
        return static_cast<int>(const_cast<MenuLayerTest*>(this)->audio().effectsPlayed().size());
    }
    bool shown(const engine::Node& card, int tag) const { return card.getChildByTag(tag)->isVisible(); }
};

TEST_F(MenuLayerTest, TheMainMenuOpensTheFontsItNamesToBeOpenedAhead) {
    engine::FontCache::shared().clear();
    openMenu(0);
    runFrames(2);
    EXPECT_EQ(openPlainFontSizes(), eachOnce(MenuLayer::kFontSizes));
}

TEST_F(MenuLayerTest, EachRowAndButtonLeadsWhereItShould) {
    finishFirstPlays();
    Helper::saveNewAppId("com.example.fresh");
    constexpr int kSameScreen = -1;
    constexpr int kOtherScreen = -2;
    struct Case {
        const char* name;
        int mode;
        std::function<void(MenuLayer&)> choose;
        int screenMode;         // the menu mode shown afterwards, or one of the two below
        const char* screenName; // with kOtherScreen, the node name of the screen shown afterwards
        const char* hostCall;   // a host call the choice makes, or null
    };
    const Case cases[] = {
        {"GameStart row", 0, [this](MenuLayer& m) { tap(rowCentre(m, 0)); }, kOtherScreen, "SelectItemLayer",
         nullptr},
        {"CollectCoins row", 0, [this](MenuLayer& m) { tap(rowCentre(m, 1)); }, kOtherScreen,
         "SelectStageLayer", nullptr},
        {"OTHER row", 0, [this](MenuLayer& m) { tap(rowCentre(m, 2)); }, 4, nullptr, nullptr},
        {"RECOM row", 0, [this](MenuLayer& m) { tap(rowCentre(m, 3)); }, kSameScreen, nullptr, "toWebsite"},
        {"Setting button", 0, [this](MenuLayer&) { tap(kSetting); }, 5, nullptr, nullptr},
        {"Ranking button", 0, [this](MenuLayer&) { tap(kRanking); }, kSameScreen, nullptr, "showLeaderBoard"},
        {"Back from other games", 4, [this](MenuLayer&) { tap(kBackCentred); }, 0, nullptr, nullptr},
        {"back key in other games", 4, [this](MenuLayer&) { pressBack(); }, 0, nullptr, nullptr},
        {"Back from settings", 5, [this](MenuLayer&) { tap(kBackCentred); }, 0, nullptr, nullptr},
        {"an index the main menu does not know", 0,
         [this](MenuLayer& m) {
             m.scrollLayer->setSelectedIndex(3);
             runFrames(1);
             EXPECT_EQ(m.scrollLayer->getSelectedIndex(), -1);
         },
         kSameScreen, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuLayer* menu = openMenu(c.mode);
        ASSERT_NE(menu, nullptr);
        menuHost.clearCalls();
        c.choose(*menu);
        if (c.screenMode == kOtherScreen) {
            EXPECT_TRUE(engine::Director::instance().isTransitioning()) << "a fade through black";
            finishFade();
            engine::Scene* scene = engine::Director::instance().runningScene();
            ASSERT_FALSE(scene->children().empty());
            EXPECT_EQ(scene->children().front()->getName(), c.screenName);
        } else if (c.screenMode == kSameScreen) {
            EXPECT_FALSE(engine::Director::instance().isTransitioning());
            EXPECT_EQ(runningMenu(), menu);
        } else {
            EXPECT_TRUE(engine::Director::instance().isTransitioning()) << "a fade through black";
            finishFade();
            ASSERT_NE(runningMenu(), nullptr);
            EXPECT_NE(runningMenu(), menu);
            EXPECT_EQ(runningMenu()->menuMode, c.screenMode);
        }
        if (c.hostCall != nullptr) {
            EXPECT_EQ(menuHost.callsTo(c.hostCall).size(), 1u);
        }
    }
}

TEST_F(MenuLayerTest, TheTitleShareAndTrackingScreensAreReached) {
    finishFirstPlays();
    const struct {
        const char* name;
        std::function<void(MenuLayer&)> choose;
        const char* screen;
    } cases[] = {
        {"Back", [this](MenuLayer&) { tap(kBackMain); }, "TitleLayer"},
        {"back key", [this](MenuLayer&) { pressBack(); }, "TitleLayer"},
        {"Share button",
         [this](MenuLayer&) {
             tap({400.0f, 100.0f});
         },
         "ShareLayer"},
        {"tracking row", [](MenuLayer& m) { m.scrollLayer->setSelectedIndex(8); }, "TrackingLayer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuLayer* menu = openMenu(0);
        ASSERT_NE(menu, nullptr);
        c.choose(*menu);
        runFrames(1);
        EXPECT_TRUE(engine::Director::instance().isTransitioning());
        finishFade();
        EXPECT_EQ(engine::Director::instance().runningScene()->children().front()->getName(), c.screen);
    }
}

TEST_F(MenuLayerTest, EveryModeShowsTheBannerAndHidesTheRectangleAsItOpens) {
    finishFirstPlays();
    for (int mode : {0, 4, 5}) {
        SCOPED_TRACE(mode);
        menuHost.clearCalls();
        openMenu(mode);
        // The ad operations the host saw (the banner's height, asked for the layout, aside).
        std::vector<std::string> ads;
        for (const std::string& name : menuHost.callNames()) {
            if (name.ends_with("Ad") && name != "getFooterAdHeight") {
                ads.push_back(name);
            }
        }
        EXPECT_EQ(ads, (std::vector<std::string>{"showFooterAd", "hideRectangleAd", "retryLoadFooterAd",
                                                 "retryLoadRewardAd"}));
        EXPECT_EQ(audio().currentMusic(), "ogg/menu_bgm.ogg");
    }
}

TEST_F(MenuLayerTest, TheNewAppsRowOpensItsStorePage) {
    finishFirstPlays();
    Helper::saveNewAppId("com.example.fresh");
    MenuLayer* menu = openMenu(0);
    tap(rowCentre(*menu, 3));
    const std::vector<std::string> pages = textArgs("toWebsite");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("com.example.fresh"), std::string::npos) << pages[0];
}

TEST_F(MenuLayerTest, BackWhileADialogIsOpenOnlyResetsTheIdleTimer) {
    // A fresh profile: the welcome prompt opens on the first frame.
    MenuLayer* menu = openMenu(0);
    runFrames(30);
    ASSERT_NE(menu->modal(), nullptr);
    ASSERT_GT(menu->idleWatch.idleSeconds(), 0.4f);
    const int sounds = effects();
    for (auto back : {std::function<void()>([&] { pressBack(); }), std::function<void()>([&] {
                          menu->backCallback(nullptr);
                          runFrames(1);
                      })}) {
        back();
        EXPECT_LE(menu->idleWatch.idleSeconds(), 1.5f / 60.0f);
        EXPECT_FALSE(menu->leaving);
        EXPECT_FALSE(engine::Director::instance().isTransitioning());
        EXPECT_EQ(runningMenu(), menu);
        EXPECT_NE(menu->modal(), nullptr);
        runFrames(30);
    }
    EXPECT_EQ(effects(), sounds) << "not even the button sound";
}

TEST_F(MenuLayerTest, ASecondBackDuringTheFadeDoesNothing) {
    MenuLayer* settings = openMenu(5);
    const int sounds = effects();
    pressBack();
    ASSERT_TRUE(engine::Director::instance().isTransitioning());
    MenuLayer* incoming = runningMenu();
    ASSERT_NE(incoming, settings);
    EXPECT_TRUE(settings->leaving);
    settings->backCallback(nullptr);
    pressBack();
    EXPECT_EQ(runningMenu(), incoming);
    EXPECT_EQ(effects(), sounds + 1) << "one button sound, for the first Back";
    finishFade();
    EXPECT_EQ(runningMenu(), incoming);
    EXPECT_EQ(incoming->menuMode, 0);
}

TEST_F(MenuLayerTest, TheOtherGamesRowAndBackRestoreTheMainListsScrollPosition) {
    finishFirstPlays();
    // A tall banner and the new app's row: the main list has more rows than room.
    setScreen({640.0f, 960.0f}, {640.0f, 960.0f});
    menuHost.answer("getFooterAdHeight", 200.0f);
    Helper::saveNewAppId("com.example.fresh");
    MenuLayer* menu = openMenu(0, 0, 0, 0, 77);
    ScrollLayer* list = menu->scrollLayer;
    ASSERT_TRUE(list->scrollable);
    // Read now: this menu and its list are released once the other-games list replaces them.
    const float highestOffset = list->highestPosition - list->restingPosition;
    // A slow drag of 60 points up, held still before the release: no inertia.
    press(0, {300.0f, 500.0f});
    move(0, {300.0f, 520.0f});
    move(0, {300.0f, 580.0f});
    runFrames(20);
    release(0, {300.0f, 580.0f});
    runFrames(2);
    const float offset = list->getPositionY() - list->restingPosition;
    ASSERT_FLOAT_EQ(offset, 60.0f);

    tap(rowCentre(*menu, 2));
    finishFade();
    MenuLayer* others = runningMenu();
    ASSERT_NE(others, nullptr);
    EXPECT_EQ(others->menuMode, 4);
    EXPECT_FLOAT_EQ(others->returnScrollOffset, offset);
    EXPECT_EQ(others->carriedValue, 77);

    pressBack();
    finishFade();
    MenuLayer* back = runningMenu();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->menuMode, 0);
    EXPECT_FLOAT_EQ(back->scrollLayer->getPositionY() - back->scrollLayer->restingPosition, offset);
    EXPECT_EQ(back->carriedValue, 77);
    EXPECT_EQ(back->returnScrollOffset, 0.0f);

    // The offset given to the factory: nothing at or below 0, capped at the highest position.
    const struct {
        float given;
        float shown;
    } offsets[] = {{-30.0f, 0.0f}, {0.0f, 0.0f}, {45.5f, 45.5f}, {5000.0f, highestOffset}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(o.given);
        MenuLayer* m = openMenu(0, o.given);
        EXPECT_FLOAT_EQ(m->scrollLayer->getPositionY() - m->scrollLayer->restingPosition, o.shown);
        EXPECT_FLOAT_EQ(m->scrollLayer->getScrollRatio(), 1.0f - o.shown / highestOffset);
    }
}

TEST_F(MenuLayerTest, FirstPlayPromptsOnTheMainMenuOnly) {
    const struct {
        bool puzzlePlayed;
        bool actionPlayed;
        int mode;
        const char* title; // null: no dialog
        const char* text;
    } cases[] = {
        {false, false, 0, "welcome", "play_puzzle"}, {false, true, 0, "welcome", "play_puzzle"},
        {true, false, 0, "", "play_action"},         {true, true, 0, nullptr, nullptr},
        {false, false, 4, nullptr, nullptr},         {false, false, 5, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.puzzlePlayed << c.actionPlayed << " mode " << c.mode);
        engine::SettingsStore::shared().remove("first_play_cnt_0");
        engine::SettingsStore::shared().remove("first_play_cnt_1");
        if (c.puzzlePlayed) {
            Helper::finishFirstPlay(0);
        }
        if (c.actionPlayed) {
            Helper::finishFirstPlay(1);
        }
        MenuLayer* menu = openMenu(c.mode);
        runFrames(12);
        if (c.title == nullptr) {
            EXPECT_EQ(menu->modal(), nullptr);
            continue;
        }
        ModalLayer* dialog = menu->modal();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getKind(), 9999);
        EXPECT_EQ(dialog->buttonLabels(), std::vector<std::string>{"OK"});
        const std::string title = *c.title == '\0' ? "" : LocalizedString(c.title, "");
        EXPECT_NE(findLabel(*dialog, title), nullptr) << title;
        EXPECT_NE(findLabel(*dialog, LocalizedString(c.text, "")), nullptr);
        // OK closes it within the shrink; the prompt does not come back on this screen.
        tap(worldCentre(*dialog->button(0)));
        runFrames(12);
        EXPECT_EQ(menu->modal(), nullptr);
        runFrames(30);
        EXPECT_EQ(menu->modal(), nullptr);
    }
}

TEST_F(MenuLayerTest, TheHeaderShowsLevelExperienceAndCoins) {
    finishFirstPlays();
    const int maxLevel = Helper::getMaxLevelForMain();
    const struct {
        int level;
        int exp;
        float fill;
        std::string text;
    } cases[] = {
        {0, 0, 0.0f, "Next: 500"},
        {10, Helper::getMaxExpForMain(10) / 4, 77.5f,
         "Next: " + Helper::addConma(Helper::getMaxExpForMain(10) * 3 / 4)},
        {maxLevel - 1, Helper::getMaxExpForMain(maxLevel - 1) - 1,
         310.0f * (Helper::getMaxExpForMain(maxLevel - 1) - 1) / Helper::getMaxExpForMain(maxLevel - 1),
         "Next: 1"},
        {maxLevel, 123, 310.0f, "Max level"},
        // A stored experience beyond the level's need keeps the bar inside its frame.
        {3, 5000, 310.0f, "Next: " + std::to_string(Helper::getMaxExpForMain(3) - 5000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Helper::saveMainLevel(c.level);
        Helper::saveMainExp(c.exp);
        Helper::saveCurrentCoin(1234567);
        MenuLayer* menu = openMenu(0);
        EXPECT_EQ(menu->widgets().levelLabel->getString(), "Lv." + std::to_string(c.level));
        EXPECT_NEAR(menu->widgets().expFill->getContentSize().width, c.fill, 1e-3f);
        EXPECT_EQ(menu->widgets().expLabel->getString(), c.text);
        EXPECT_EQ(menu->widgets().coinLabel->getString(), "1,234,567");
    }
}

TEST_F(MenuLayerTest, ThePlayBonusIsPaidOncePerInstalledAppAlsoAfterARestart) {
    const std::vector<std::vector<std::string>> catalogue = Helper::getIconInfos();
    menuHost.installed = {catalogue[0][2]};
    Helper::saveCurrentCoin(100);
    MenuLayer* menu = openMenu(4);
    const engine::Sprite* installed = menu->scrollLayer->widgets().rows[0];
    EXPECT_TRUE(shown(*installed, ScrollLayer::kGetCoinsTag));
    EXPECT_FALSE(shown(*installed, ScrollLayer::kNewTag));

    tap(rowCentre(*menu, 0));
    EXPECT_EQ(Helper::getCurrentCoin(), 100 + Helper::getPlayBonusCoin());
    EXPECT_EQ(Helper::getPlayBonusCoin(), 2000);
    EXPECT_TRUE(Helper::isPlayed(catalogue[0][3]));
    EXPECT_EQ(menu->widgets().coinLabel->getString(), "2,100");
    EXPECT_TRUE(shown(*installed, ScrollLayer::kPlayTag));
    EXPECT_FALSE(shown(*installed, ScrollLayer::kGetCoinsTag));
    EXPECT_FALSE(shown(*installed, ScrollLayer::kInstallTag));
    EXPECT_EQ(textArgs("toApp"), std::vector<std::string>{catalogue[0][2]});

    tap(rowCentre(*menu, 0));
    EXPECT_EQ(Helper::getCurrentCoin(), 2100);
    EXPECT_EQ(textArgs("toApp").size(), 2u) << "a second choice only opens the app";

    restartStore();
    menu = openMenu(4);
    tap(rowCentre(*menu, 0));
    EXPECT_EQ(Helper::getCurrentCoin(), 2100);
    EXPECT_EQ(textArgs("toApp").size(), 3u);

    // An app that is not installed: its store page, and nothing paid.
    tap(rowCentre(*menu, 1));
    EXPECT_EQ(Helper::getCurrentCoin(), 2100);
    const std::vector<std::string> pages = textArgs("toWebsite");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find(catalogue[1][2]), std::string::npos) << pages[0];
    EXPECT_FALSE(Helper::isPlayed(catalogue[1][3]));
}

TEST_F(MenuLayerTest, CardsFollowAnAppInstalledOrRemovedWithinASecond) {
    const std::vector<std::vector<std::string>> catalogue = Helper::getIconInfos();
    MenuLayer* menu = openMenu(4);
    const engine::Sprite* card = menu->scrollLayer->widgets().rows[5];
    EXPECT_TRUE(shown(*card, ScrollLayer::kInstallTag));
    EXPECT_TRUE(shown(*card, ScrollLayer::kNewTag));
    menuHost.installed = {catalogue[5][2]};
    runFrames(60);
    EXPECT_FALSE(shown(*card, ScrollLayer::kInstallTag));
    EXPECT_FALSE(shown(*card, ScrollLayer::kNewTag));
    EXPECT_TRUE(shown(*card, ScrollLayer::kGetCoinsTag));
    menuHost.installed.clear();
    runFrames(60);
    EXPECT_TRUE(shown(*card, ScrollLayer::kInstallTag));
    EXPECT_FALSE(shown(*card, ScrollLayer::kGetCoinsTag));
}

TEST_F(MenuLayerTest, ATouchOnTheHeaderOrFooterReachesNothingUnderIt) {
    setScreen({640.0f, 960.0f}, {640.0f, 960.0f});
    // The other-games list moved up so the first card reaches under the header.
    MenuLayer* others = openMenu(4);
    others->scrollLayer->setSelfPosition({0.0f, others->scrollLayer->restingPosition + 150.0f});
    const engine::Vec2 card = rowCentre(*others, 0);
    tap({card.x, 960.0f - 20.0f});
    runFrames(2);
    EXPECT_TRUE(textArgs("toWebsite").empty());
    tap({card.x, 960.0f - 114.0f - 10.0f});
    EXPECT_EQ(textArgs("toWebsite").size(), 1u) << "the card's visible part still chooses it";

    // The settings list at rest has its bug-report button partly under the footer.
    MenuLayer* settings = openMenu(5);
    ASSERT_TRUE(settings->scrollLayer->scrollable);
    tap({320.0f, 150.0f});
    EXPECT_EQ(menuHost.callsTo("composeMail").size(), 0u);
    tap({320.0f, 200.0f});
    EXPECT_EQ(menuHost.callsTo("composeMail").size(), 1u);
}

TEST_F(MenuLayerTest, AMinuteIdleShowsTheResumePanelOnceOnEveryMode) {
    finishFirstPlays();
    for (int mode : {0, 4, 5}) {
        SCOPED_TRACE(mode);
        MenuLayer* menu = openMenu(mode);
        runFrames(59 * 60);
        EXPECT_EQ(menu->getChildByTag(InterstitialLayer::kTag), nullptr);
        runFrames(62);
        auto* panel = dynamic_cast<InterstitialLayer*>(menu->getChildByTag(InterstitialLayer::kTag));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getForm(), InterstitialLayer::Resume);
        EXPECT_EQ(panel->getLocalZOrder(), InterstitialLayer::kZ);
        // Shown, it holds the count at 0 and is never added twice; the back key waits too.
        runFrames(61 * 60);
        pressBack();
        int panels = 0;
        for (const auto& child : menu->children()) {
            panels += child->getTag() == InterstitialLayer::kTag ? 1 : 0;
        }
        EXPECT_EQ(panels, 1);
        EXPECT_EQ(menu->idleWatch.idleSeconds(), 0.0f);
        EXPECT_FALSE(menu->leaving);
        menu->enterForeground();
        EXPECT_EQ(menu->getChildByTag(InterstitialLayer::kTag), panel);
        // Resumed, the count starts again.
        tap(worldCentre(*panel->button(1)));
        EXPECT_EQ(menu->getChildByTag(InterstitialLayer::kTag), nullptr);
        runFrames(30 * 60);
        EXPECT_EQ(menu->getChildByTag(InterstitialLayer::kTag), nullptr);
    }
}

TEST_F(MenuLayerTest, WhileTheResumePanelIsShownChoicesAndPromptsWait) {
    MenuLayer* menu = openMenu(0);
    runFrames(30);
    ASSERT_NE(menu->modal(), nullptr) << "the welcome prompt";
    menu->enterForeground();
    menu->modal()->setSelected(0);
    menu->scrollLayer->setSelectedIndex(4);
    runFrames(30);
    EXPECT_EQ(menu->scrollLayer->getSelectedIndex(), 4);
    EXPECT_EQ(menu->modal()->getSelected(), 0);
    EXPECT_EQ(runningScreen(), static_cast<Screen*>(menu));
    tap(worldCentre(
        *dynamic_cast<InterstitialLayer*>(menu->getChildByTag(InterstitialLayer::kTag))->button(1)));
    runFrames(1);
    EXPECT_EQ(menu->scrollLayer->getSelectedIndex(), -1);
    EXPECT_TRUE(engine::Director::instance().isTransitioning()) << "the OTHER row acted once the panel went";
}

TEST_F(MenuLayerTest, MovingTheKnobCountsAsInput) {
    MenuLayer* menu = openMenu(4);
    runFrames(50 * 60);
    const float x = menu->visibleSize.width - 10.0f;
    press(0, {x, 400.0f});
    EXPECT_TRUE(menu->widgets().activeScrollKnob->isVisible());
    EXPECT_TRUE(menu->widgets().activeScrollTrack->isVisible());
    release(0, {x, 400.0f});
    runFrames(1);
    EXPECT_FALSE(menu->widgets().activeScrollKnob->isVisible());
    EXPECT_LT(menu->idleWatch.idleSeconds(), 0.1f);
    EXPECT_FLOAT_EQ(
        menu->widgets().scrollKnob->getPositionY(),
        menu->widgets().scrollTrack->getPositionY() +
            menu->scrollLayer->getScrollRatio() *
                (menu->widgets().scrollTrack->getContentSize().height - Helper::getScrollKnobH()));
}

} // namespace
