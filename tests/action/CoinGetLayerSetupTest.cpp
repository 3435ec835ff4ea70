// The action stage's making: unfit maps refused by name, the starting height, the intro and countdown.
#include "tests/action/ActionFixture.h"

#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileMap.h"
#include "services/Helper.h"

#include <string>
#include <vector>

namespace {

class CoinGetLayerSetupTest : public ActionFixture {
protected:
    static std::string flatMap(const char* orientation = "orthogonal") {
        std::string xml = stageMapXml({"....", "....", "####"});
        const std::string from = "orientation=\"orthogonal\"";
        xml.replace(xml.find(from), from.size(), std::string("orientation=\"") + orientation + "\"");
        return xml;
    }
    static std::string withoutLayer(const std::string& name) {
        std::string xml = flatMap();
        xml.replace(xml.find("name=\"" + name + "\""), name.size() + 7, "name=\"other\"");
        return xml;
    }
    // Runs the intro's frames until the round starts (or `limit` frames pass).
    int framesUntilRound(CoinGetLayer& stage, int limit = 600) {
        int frames = 0;
        while (stage.intro && frames < limit) {
            runFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(CoinGetLayerSetupTest, UnfitMapsAreRefusedWithOneLineNamingTheFileAndTheFault) {
    const struct {
        const char* what;
        std::string xml; // empty: no file at all
        const char* fault;
    } cases[] = {
        {"no collision layer", withoutLayer("collisionLayer"), "no tile layer \"collisionLayer\""},
        {"no coin layer", withoutLayer("coinLayer"), "no tile layer \"coinLayer\""},
        {"not orthogonal", flatMap("isometric"), "orientation 'isometric' is not supported"},
        {"cut short", flatMap().substr(0, 300), "not well-formed"},
        {"missing", "", "file not found"},
    };
    int stage = 910;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++stage;
        if (!c.xml.empty()) {
            writeStage(stage, c.xml);
        }
        testing::internal::CaptureStderr();
        engine::Ref<CoinGetLayer> layer = CoinGetLayer::createWithInt(stage);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(layer);
        const std::string file = "stage_" + std::to_string(stage) + ".tmx";
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(CoinGetLayerSetupTest, StagesStartHighOrOnTheGroundByTheirNumber) {
    // Stage 2 starts high: the map 24 tiles down, the runner 10 tiles above the control area.
    const struct {
        int stage;
        float mapY;
        float runnerY;
    } cases[] = {{1, 200.0f, 264.0f},
                 {2, 200.0f - 24 * 32.0f, 520.0f},
                 {4, 200.0f, 264.0f},
                 {7, 200.0f - 24 * 32.0f, 520.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        CoinGetLayer* stage = makeStage(c.stage);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->map->getPositionY(), c.mapY);
        EXPECT_EQ(stage->runner->getPosition(), engine::Vec2(120.0f, c.runnerY));
        EXPECT_EQ(stage->getName(), "CoinGetLayer");
    }
}

TEST_F(CoinGetLayerSetupTest, TheCountdownRunsFromThePanelsCloseAndFreezesWhileItIsOpen) {
    writeStage(901, {"....", "....", "####"});
    CoinGetLayer* stage = makeStage(901);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->widgets().howToPlayPanel->isVisible()) << "the first action rounds open the panel";
    EXPECT_FALSE(stage->widgets().countdownBand->isVisible());
    runFrames(100);
    EXPECT_EQ(stage->frameCounter, 0);
    stage->howtoplay_ok(1);
    EXPECT_FALSE(stage->tiltMode);
    EXPECT_FALSE(Helper::isTiltToMove());
    EXPECT_TRUE(stage->widgets().leftButton->isVisible());
    EXPECT_FALSE(stage->widgets().jumpButton->isVisible());
    const struct {
        int frame;
        const char* shown;
    } counts[] = {{60, "3"}, {120, "2"}, {180, "1"}};
    int frame = 0;
    for (const auto& count : counts) {
        runFrames(count.frame - frame);
        frame = count.frame;
        SCOPED_TRACE(count.frame);
        EXPECT_TRUE(stage->widgets().countdownLabel->isVisible());
        EXPECT_EQ(stage->widgets().countdownLabel->getString(), count.shown);
    }
    // Reopened at "1": frozen until closed again, then it goes on from the same count.
    stage->show_howtoplay();
    runFrames(50);
    EXPECT_EQ(stage->frameCounter, 180);
    stage->howtoplay_ok(0);
    EXPECT_TRUE(Helper::isTiltToMove());
    EXPECT_TRUE(stage->widgets().jumpButton->isVisible());
    EXPECT_FALSE(stage->widgets().leftButton->isVisible());
    runFrames(60);
    EXPECT_TRUE(stage->widgets().startLabel->isVisible());
    EXPECT_FALSE(stage->widgets().countdownLabel->isVisible());
    EXPECT_FALSE(stage->widgets().pauseButton->isVisible()) << "no pause during the intro";
    const int slide = framesUntilRound(*stage);
    EXPECT_EQ(slide, 77) << "START! crosses the screen";
    EXPECT_TRUE(stage->widgets().pauseButton->isVisible());
    EXPECT_FALSE(stage->widgets().countdownBand->isVisible());
    EXPECT_EQ(Helper::getSavedLastPlayDate(901), kStartTime);
    const std::vector<std::string> sounds = audio().effectsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ogg/countdown.ogg"), 3);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ogg/runaway.ogg"), 1);
}

TEST_F(CoinGetLayerSetupTest, LaterRoundsStartCountingAtOnceInTheSavedMode) {
    writeStage(901, {"....", "....", "####"});
    Helper::setTiltToMove(true);
    for (int round = 0; round < 3; ++round) {
        Helper::needHelp(99);
    }
    CoinGetLayer* stage = makeStage(901);
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->widgets().howToPlayPanel->isVisible());
    EXPECT_TRUE(stage->widgets().changeModeArea->isVisible());
    EXPECT_TRUE(stage->widgets().jumpButton->isVisible());
    EXPECT_FALSE(stage->widgets().smallJumpButton->isVisible());
    runFrames(60);
    EXPECT_TRUE(stage->widgets().countdownLabel->isVisible());
    EXPECT_FALSE(Helper::isFirstPlay(1)) << "the action stage counts as played";
}

TEST_F(CoinGetLayerSetupTest, TheAccelerometerRunsOnlyWhileTheStageIsShown) {
    writeStage(901, {"....", "....", "####"});
    CoinGetLayer* stage = makeStage(901);
    ASSERT_NE(stage, nullptr);
    engine::Events& events = engine::Director::instance().events();
    EXPECT_TRUE(events.isAccelerometerEnabled());
    stage->tiltMode = true;
    accelerate(0.25, 0.0, -1.0);
    EXPECT_EQ(stage->tiltValue, 0.25f);
    stage->tiltMode = false;
    accelerate(-0.5, 0.0, -1.0);
    EXPECT_EQ(stage->tiltValue, 0.25f) << "button mode ignores the tilt";
    // Another stage fading in keeps it on; any other screen turns it off.
    runScene(CoinGetLayer::sceneWithInt(901));
    runFrames(1);
    EXPECT_TRUE(events.isAccelerometerEnabled());
    runEmptyScene();
    runFrames(1);
    EXPECT_FALSE(events.isAccelerometerEnabled());
}

} // namespace
