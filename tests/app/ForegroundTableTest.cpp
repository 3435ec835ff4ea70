// The return from the background on every screen of the scene catalogue: the four menu-side
// screens restart the menu music under a pop-up ad and otherwise run their own return (the resume
// panel); every other screen resumes its music and never asks about a pop-up ad.
#include "app/AppDelegate.h"

#include "app/SceneCatalogue.h"
#include "engine/core/Director.h"
#include "screens/IdleWatch.h"
#include "screens/InterstitialLayer.h"
#include "services/Helper.h"
#include "tests/screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

const std::set<std::string> kMenuScreens{"TitleLayer", "MenuLayer", "SelectItemLayer", "SelectStageLayer"};

class ForegroundTableTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AppDelegate::nativeInit();
    }
    void TearDown() override {
        AppDelegate::setFirstScene({});
        AppDelegate::destroyInstance();
        ScreenFixture::TearDown();
    }

    // The screen layer of the running scene.
    static engine::Node* screenLayer() {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return scene != nullptr && !scene->children().empty() ? scene->children().front().get() : nullptr;
    }
};

TEST_F(ForegroundTableTest, EveryScreenDoesItsRow) {
    std::set<std::string> seen;
    for (const SceneEntry& entry : sceneCatalogue()) {
        if (!entry.make) {
            continue;
        }
        for (bool popup : {false, true}) {
            SCOPED_TRACE(entry.name + (popup ? " with a pop-up ad" : " without a pop-up ad"));
            const std::string name = entry.name;
            AppDelegate::setFirstScene([name] { return makeCatalogueScene(name, SceneArgs{}); });
            ASSERT_TRUE(AppDelegate::instance()->applicationDidFinishLaunching());
            engine::Node* screen = screenLayer();
            ASSERT_NE(screen, nullptr);
            const std::string screenName = screen->getName();
            seen.insert(screenName);
            const bool menuSide = kMenuScreens.count(screenName) > 0;
            const int panelsBefore = IdleWatch::hasPanel(*screen) ? 1 : 0;

            Helper::stopBGM();
            Helper::playPuzzleBGM();
            AppDelegate::instance()->applicationDidEnterBackground();
            host().answer("existPopupAd", popup);
            host().clearCalls();
            audio().clear();
            AppDelegate::instance()->applicationWillEnterForeground();

            EXPECT_EQ(hostCalls("existPopupAd"), menuSide ? 1 : 0);
            auto* panel = dynamic_cast<InterstitialLayer*>(screen->getChildByTag(IdleWatch::kPanelTag));
            if (menuSide && !popup) {
                // The screen's own return: its resume panel, which stops the music.
                ASSERT_NE(panel, nullptr);
                EXPECT_EQ(panel->getForm(), InterstitialLayer::Resume);
                EXPECT_FALSE(audio().isMusicPlaying());
            } else if (menuSide) {
                EXPECT_EQ(panel != nullptr ? 1 : 0, panelsBefore);
                EXPECT_TRUE(audio().isMusicPlaying());
                EXPECT_EQ(audio().currentMusic(), "ogg/menu_bgm.ogg");
            } else {
                EXPECT_EQ(panel != nullptr ? 1 : 0, panelsBefore);
                EXPECT_TRUE(audio().isMusicPlaying());
                EXPECT_EQ(audio().currentMusic(), "ogg/puzzle_bgm.ogg");
            }
        }
    }
    // The table really reached both kinds of row.
    EXPECT_TRUE(seen.count("TitleLayer") > 0);
    EXPECT_TRUE(seen.count("DefaultLayer") > 0);
}

} // namespace
