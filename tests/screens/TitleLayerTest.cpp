// The title screen: best scores, the new-app button and notice, the exit and resume panels, the way on.
#include "screens/TitleLayer.h"

#include "engine/core/Director.h"
#include "engine/render/FontCache.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/IdleWatch.h"
#include "screens/InterstitialLayer.h"
#include "screens/ModalLayer.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"
#include "tests/screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class TitleLayerTest : public ScreenFixture {
protected:
    TitleLayer& show() {
        engine::Ref<engine::Scene> scene = TitleLayer::scene();
        EXPECT_TRUE(scene);
        auto* layer = dynamic_cast<TitleLayer*>(scene->children().front().get());
        runScene(scene);
        // A scene shown over another takes over at the end of the next frame; input waits for it.
        runFrames(1);
        return *layer;
    }

    static int panels(const TitleLayer& title) {
        int count = 0;
        for (const engine::Ref<engine::Node>& child : title.children()) {
            count += child->getTag() == IdleWatch::kPanelTag ? 1 : 0;
        }
        return count;
    }

    static int panelForm(const TitleLayer& title) {
        auto* panel = dynamic_cast<InterstitialLayer*>(title.getChildByTag(IdleWatch::kPanelTag));
        return panel != nullptr ? panel->getForm() : -1;
    }

    // Remote configuration announcing `id`, as the host reports it (the name first).
    static void announce(const char* id, const char* name) {
        Helper::processRemoteConfig(2, name);
        Helper::processRemoteConfig(1, id);
    }

    void choose(TitleLayer& title, int button) {
        ASSERT_NE(title.dialog(), nullptr);
        runFrames(10);
        tap(worldCentre(*title.dialog()->button(button)));
        runFrames(12);
        ASSERT_EQ(title.dialog(), nullptr);
    }
};

TEST_F(TitleLayerTest, OpensTheFontsItNamesToBeOpenedAhead) {
    engine::FontCache::shared().clear();
    show();
    runFrames(2);
    EXPECT_EQ(openPlainFontSizes(), eachOnce(TitleLayer::kFontSizes));
}

TEST_F(TitleLayerTest, TheBestScoresAreTheSavedOnes) {
    const int scores[3] = {1234567, 0, 987};
    for (int mode = 0; mode < 3; ++mode) {
        Helper::saveHighScore(scores[mode], mode);
        Helper::saveHighScoreHash(Helper::calcHash(scores[mode], mode), mode);
    }
    // A score whose hash does not match counts as none.
    Helper::saveHighScore(555, 1);
    TitleLayer& title = show();
    const char* shown[3] = {"1,234,567", "0", "987"};
    for (int mode = 0; mode < 3; ++mode) {
        char text[256];
        std::snprintf(text, sizeof text, "%s (%s): %s", LocalizedString("BEST", "最高記録"),
                      Helper::getModeName(mode), shown[mode]);
        const engine::Label* label = findLabel(title, text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->getPositionX(), 120.0f);
    }
}

TEST_F(TitleLayerTest, AnAnnouncedAppAddsTheRecommendButton) {
    const float w = 640.0f;
    const float b = Helper::getDownBlank();
    const struct {
        bool announced;
        float otherY;
    } cases[] = {{false, b + 130.0f}, {true, b + 65.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        if (c.announced) {
            Helper::saveNewAppId("com.example.next");
        }
        TitleLayer& title = show();
        ASSERT_NE(title.button(TitleLayer::kTagStart), nullptr);
        ASSERT_NE(title.button(TitleLayer::kTagOtherGames), nullptr);
        EXPECT_EQ(worldCentre(*title.button(TitleLayer::kTagStart)), (engine::Vec2{w / 4.0f, b + 130.0f}));
        EXPECT_EQ(worldCentre(*title.button(TitleLayer::kTagOtherGames)),
                  (engine::Vec2{3.0f * w / 4.0f, c.otherY}));
        EXPECT_EQ(title.button(TitleLayer::kTagRecommend) != nullptr, c.announced);
        if (c.announced) {
            EXPECT_EQ(worldCentre(*title.button(TitleLayer::kTagRecommend)),
                      (engine::Vec2{3.0f * w / 4.0f, b + 195.0f}));
        }
    }
}

TEST_F(TitleLayerTest, TheNewAppNoticeFollowsTheAnnouncements) {
    // The first identifier an installation hears of is stored silently.
    announce("com.example.first", "First");
    EXPECT_EQ(show().dialog(), nullptr);

    // A later one raises the notice: the title opens it at once.
    announce("com.example.second", "Second Game");
    TitleLayer& title = show();
    ASSERT_NE(title.dialog(), nullptr);
    EXPECT_EQ(title.dialog()->getKind(), TitleLayer::kKindNewApp);
    const std::string text = std::string(LocalizedString("NewAppNoticeContent1", "新作お知らせ内容1")) +
                             "Second Game" + LocalizedString("NewAppNoticeContent2", "新作お知らせ内容2");
    EXPECT_NE(findLabel(*title.dialog(), text), nullptr);

    // "Later" keeps it for the next visit.
    choose(title, 1);
    EXPECT_EQ(hostCalls("toWebsite"), 0);
    TitleLayer& again = show();
    ASSERT_NE(again.dialog(), nullptr);

    // "ToStore" opens the app's page and keeps it too.
    choose(again, 0);
    ASSERT_EQ(hostCalls("toWebsite"), 1);
    EXPECT_EQ(host().callsTo("toWebsite")[0].args.at(0),
              HostArg(HostText(Helper::getAppStoreURLWithId("com.example.second"))));
    TitleLayer& third = show();
    ASSERT_NE(third.dialog(), nullptr);

    // "no_thank_you" ends it for good.
    choose(third, 2);
    EXPECT_FALSE(Helper::shouldCheckNewAppAtStore());
    EXPECT_EQ(show().dialog(), nullptr);
}

TEST_F(TitleLayerTest, AnAppAnnouncedWhileShownOpensTheNoticeWithinASecond) {
    announce("com.example.first", "First");
    TitleLayer& title = show();
    runFrames(30);
    announce("com.example.second", "Second");
    EXPECT_EQ(title.dialog(), nullptr);
    runFrames(60);
    ASSERT_NE(title.dialog(), nullptr);
    EXPECT_TRUE(title.noticeShown);
    // The recommend button shows the new app only from the next time the title is made.
    const std::string before = std::string(LocalizedString("Recommend", "おすすめゲーム")) + "\nFirst";
    EXPECT_NE(findLabel(*title.button(TitleLayer::kTagRecommend), before), nullptr);
    const std::string after = std::string(LocalizedString("Recommend", "おすすめゲーム")) + "\nSecond";
    EXPECT_NE(findLabel(*show().button(TitleLayer::kTagRecommend), after), nullptr);
}

TEST_F(TitleLayerTest, TheBackKeyOpensOneExitPanel) {
    TitleLayer& title = show();
    pressBack();
    EXPECT_EQ(panels(title), 1);
    EXPECT_EQ(panelForm(title), InterstitialLayer::Exit);
    pressBack();
    EXPECT_EQ(panels(title), 1);

    // With the new-app notice open the back key does nothing.
    announce("com.example.first", "First");
    announce("com.example.second", "Second");
    TitleLayer& noticed = show();
    ASSERT_NE(noticed.dialog(), nullptr);
    pressBack();
    EXPECT_EQ(panels(noticed), 0);
}

TEST_F(TitleLayerTest, AMinuteWithoutInputOpensTheResumePanel) {
    TitleLayer& title = show();
    runFrames(59 * 60);
    // A touch on the screen (not on a button) starts the count again.
    tap({320.0f, 700.0f});
    runFrames(59 * 60);
    EXPECT_EQ(panels(title), 0);
    // As does a key.
    engine::Director::instance().events().keyPressed(engine::KeyCode::Menu);
    runFrames(60 * 60);
    EXPECT_EQ(panels(title), 0);
    runFrames(2 * 60);
    EXPECT_EQ(panels(title), 1);
    EXPECT_EQ(panelForm(title), InterstitialLayer::Resume);
    // While the panel is up the count is held at 0.
    runFrames(120 * 60);
    EXPECT_EQ(panels(title), 1);
    EXPECT_EQ(title.idleSeconds(), 0.0f);
}

TEST_F(TitleLayerTest, EnterForegroundShowsOneResumePanel) {
    TitleLayer& title = show();
    title.enterForeground();
    title.enterForeground();
    EXPECT_EQ(panels(title), 1);
    EXPECT_EQ(panelForm(title), InterstitialLayer::Resume);
}

TEST_F(TitleLayerTest, OtherGamesOpensTheMakersPageAndClearsTheNewMark) {
    Helper::setCheckNewAppAtWeb(true);
    TitleLayer& title = show();
    ASSERT_NE(title.widgets().newMark, nullptr);
    EXPECT_TRUE(title.widgets().newMark->isVisible());
    audio().clear();
    tap(worldCentre(*title.button(TitleLayer::kTagOtherGames)));
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"ogg/button.ogg"});
    ASSERT_EQ(hostCalls("toWebsite"), 1);
    EXPECT_EQ(host().callsTo("toWebsite")[0].args.at(0), HostArg(HostText(Helper::getRecommendedAppURL())));
    EXPECT_FALSE(Helper::shouldCheckNewAppAtWeb());
    runFrames(60);
    EXPECT_FALSE(title.widgets().newMark->isVisible());
}

TEST_F(TitleLayerTest, TheRecommendButtonOpensTheAnnouncedAppsStorePage) {
    Helper::saveNewAppId("com.example.next");
    Helper::saveNewAppName("Next Game");
    Helper::setCheckNewAppAtStore(true);
    TitleLayer& title = show();
    // The notice is open at once; once it is declined the button beneath can be pressed.
    choose(title, 2);
    host().clearCalls();
    tap(worldCentre(*title.button(TitleLayer::kTagRecommend)));
    ASSERT_EQ(hostCalls("toWebsite"), 1);
    EXPECT_EQ(host().callsTo("toWebsite")[0].args.at(0),
              HostArg(HostText(Helper::getAppStoreURLWithId("com.example.next"))));
    // Its badge was put up while the notice was due.
    EXPECT_NE(findLabel(*title.button(TitleLayer::kTagRecommend), "1"), nullptr);
}

TEST_F(TitleLayerTest, StartGoesToTheMainMenuWithNoCheckDuringTheFade) {
    TitleLayer& title = show();
    tap(worldCentre(*title.button(TitleLayer::kTagStart)));
    EXPECT_FALSE(title.isScheduled(&TitleLayer::checkSleepAndNewApp));
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    runFrames(18);
    EXPECT_EQ(engine::Director::instance().runningScene()->children().front()->getName(), "MenuLayer");
}

TEST_F(TitleLayerTest, ALeftRectangleGivesWayToTheBanner) {
    host().answer("isRectangleAdShown", true);
    show();
    host().clearCalls();
    audio().clear();
    runFrames(60);
    std::vector<std::string> ads;
    for (const std::string& name : host().callNames()) {
        if (name.find("Ad") != std::string::npos) {
            ads.push_back(name);
        }
    }
    EXPECT_EQ(ads, (std::vector<std::string>{"isRectangleAdShown", "showFooterAd", "hideRectangleAd"}));
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(audio().currentMusic(), "ogg/menu_bgm.ogg");
}

} // namespace
