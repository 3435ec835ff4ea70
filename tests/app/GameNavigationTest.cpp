// The map of screens: every destination of the game's table builds its own screen, and a screen
// leaves for another only through the table that is set.
#include "app/GameNavigation.h"

#include "action/SelectStageLayer.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "puzzle/GameLayer.h"
#include "screens/MenuLayer.h"
#include "screens/Navigation.h"
#include "screens/ShareLayer.h"
#include "tests/screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class GameNavigationTest : public ScreenFixture {
protected:
    // The screen layer of the running scene.
    static engine::Node* screenLayer() {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return scene != nullptr && !scene->children().empty() ? scene->children().front().get() : nullptr;
    }

    // A scene whose one layer is named `what`, noted in `asked`.
    static engine::Ref<engine::Scene> marker(std::vector<std::string>& asked, std::string what) {
        asked.push_back(what);
        engine::Ref<engine::Layer> layer = engine::Layer::create();
        layer->setName(what);
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        scene->addChild(layer);
        return scene;
    }

    // A table whose every destination only notes where it was asked to go, with its arguments.
    static Navigation recordingTable(std::vector<std::string>& asked) {
        Navigation table;
        table.startup = [&asked] { return marker(asked, "startup"); };
        table.title = [&asked] { return marker(asked, "title"); };
        table.prefetchTitle = [&asked] { asked.push_back("title's pictures"); };
        table.tracking = [&asked] { return marker(asked, "tracking"); };
        table.trackingAtStartup = [&asked] { return marker(asked, "tracking at startup"); };
        table.menu = [&asked](const MenuPlace& at) {
            return marker(asked, "menu " + std::to_string(at.mode) + " " + std::to_string(at.scrollOffset));
        };
        table.share = [&asked](float score) { return marker(asked, "share " + std::to_string(score)); };
        table.itemSelection = [&asked] { return marker(asked, "items"); };
        table.puzzleRound = [&asked](int mode, const std::vector<int>& items) {
            return marker(asked, "puzzle " + std::to_string(mode) + " " + std::to_string(items.size()));
        };
        table.puzzleResult = [&asked](int mode, int score, int coins, int maxCombo) {
            return marker(asked, "result " + std::to_string(mode) + " " + std::to_string(score) + " " +
                                     std::to_string(coins) + " " + std::to_string(maxCombo));
        };
        table.stageSelection = [&asked] { return marker(asked, "stages"); };
        table.actionRound = [&asked](int stage) { return marker(asked, "action " + std::to_string(stage)); };
        table.actionResult = [&asked](int stage, int coins) {
            return marker(asked, "action result " + std::to_string(stage) + " " + std::to_string(coins));
        };
        return table;
    }
};

TEST_F(GameNavigationTest, EveryDestinationBuildsItsOwnScreen) {
    using Go = std::function<engine::Ref<engine::Scene>(const Navigation&)>;
    struct Case {
        const char* destination;
        Go go;
        const char* screen;
    };
    const std::vector<Case> cases{
        {"startup", [](const Navigation& n) { return n.startup(); }, "DefaultLayer"},
        {"title", [](const Navigation& n) { return n.title(); }, "TitleLayer"},
        {"tracking", [](const Navigation& n) { return n.tracking(); }, "TrackingLayer"},
        {"trackingAtStartup", [](const Navigation& n) { return n.trackingAtStartup(); }, "TrackingLayer"},
        {"menu", [](const Navigation& n) { return n.menu({}); }, "MenuLayer"},
        {"share", [](const Navigation& n) { return n.share(0.0f); }, "ShareLayer"},
        {"itemSelection", [](const Navigation& n) { return n.itemSelection(); }, "SelectItemLayer"},
        {"puzzleRound",
         [](const Navigation& n) {
             return n.puzzleRound(1, {0, 3});
         },
         "GameLayer"},
        {"puzzleResult", [](const Navigation& n) { return n.puzzleResult(0, 100, 10, 2); }, "ResultLayer"},
        {"stageSelection", [](const Navigation& n) { return n.stageSelection(); }, "SelectStageLayer"},
        {"actionRound", [](const Navigation& n) { return n.actionRound(2); }, "CoinGetLayer"},
        {"actionResult", [](const Navigation& n) { return n.actionResult(2, 30); }, "ResultCoinLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        engine::Ref<engine::Scene> scene = c.go(gameNavigation());
        ASSERT_TRUE(scene);
        ASSERT_FALSE(scene->children().empty());
        EXPECT_EQ(scene->children().front()->getName(), c.screen);
        runScene(scene);
        runFrames(2);
    }
}

TEST_F(GameNavigationTest, TheMenuOpensInTheModeAndPlaceItIsGiven) {
    for (int mode : {menu_mode::kMain, menu_mode::kOtherGames, menu_mode::kSettings}) {
        SCOPED_TRACE(mode);
        engine::Ref<engine::Scene> scene = gameNavigation().menu({mode, 0.0f, 25.0f, 0, 3});
        ASSERT_TRUE(scene);
        auto* menu = dynamic_cast<MenuLayer*>(scene->children().front().get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->menuMode, mode);
        EXPECT_EQ(menu->returnScrollOffset, 25.0f);
        EXPECT_EQ(menu->carriedValue, 3);
    }
}

TEST_F(GameNavigationTest, AScreenLeavesOnlyThroughTheTableThatIsSet) {
    struct Case {
        const char* what;
        // Builds the screen through the game's table and runs it.
        std::function<engine::Ref<engine::Scene>()> open;
        // What the screen does to leave.
        std::function<void(engine::Node& screen)> leave;
        const char* asked;
    };
    const std::vector<Case> cases{
        {"the share screen's back", [] { return gameNavigation().share(0.0f); },
         [](engine::Node& s) { dynamic_cast<ShareLayer&>(s).back_pushed(nullptr); }, "menu 0 0.000000"},
        {"the stage selection's back", [] { return gameNavigation().stageSelection(); },
         [](engine::Node& s) { dynamic_cast<SelectStageLayer&>(s).back_pushed(nullptr); }, "menu 0 0.000000"},
        {"the other-games list's back",
         [] {
             return gameNavigation().menu({menu_mode::kOtherGames, 0.0f, 40.0f, 0, 0});
         },
         [](engine::Node& s) { dynamic_cast<MenuLayer&>(s).backCallback(nullptr); }, "menu 0 40.000000"},
        {"the puzzle round's result button", [] { return gameNavigation().puzzleRound(2, {}); },
         [](engine::Node& s) {
             auto& board = dynamic_cast<GameLayer&>(s);
             board.score = 1234;
             board.totalDelNum = 56;
             board.maxCombo = 7;
             board.push_result();
         },
         "result 2 1234 56 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installGameNavigation();
        runScene(c.open());
        runFrames(2);
        engine::Node* screen = screenLayer();
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> asked;
        setNavigation(recordingTable(asked));
        c.leave(*screen);
        runFrames(30);
        EXPECT_EQ(asked, std::vector<std::string>{c.asked});
        ASSERT_NE(screenLayer(), nullptr);
        EXPECT_EQ(screenLayer()->getName(), c.asked) << "the table's scene is the one shown";
    }
    installGameNavigation();
}

} // namespace
