// The engine's sample scene run headless: it moves, fades, follows a drag and reports it.
#include "engine/sample/SampleScene.h"
#include "engine/core/Director.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class SampleSceneTest : public EngineFixture {};

TEST_F(SampleSceneTest, HeadlessRunMovesFadesAndDragsAndReportsIt) {
    std::string report = runSampleHeadless(120);
    auto* scene = dynamic_cast<SampleScene*>(Director::instance().runningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->framesSeen(), 120);

    // The drag moved the square by (100, 50) from a quarter of the way across and up.
    Vec2 dragged = scene->draggable()->getPosition();
    EXPECT_NEAR(dragged.x, 160.0f + 100.0f, 1e-3f);
    EXPECT_NEAR(dragged.y, 284.0f + 50.0f, 1e-3f);
    // Two seconds: the slider is back where it started, the fader half-way down its fade to 40.
    Node* slider = scene->getChildByName("slider");
    EXPECT_NEAR(slider->getPositionX(), 160.0f, 1e-2f);
    Node* fader = scene->getChildByName("fader");
    EXPECT_EQ(fader->getOpacity(), 111);

    EXPECT_NE(report.find("120 frames, 5 nodes, 3 running actions, 5 quads"), std::string::npos) << report;
    EXPECT_NE(report.find("draggable  position (260.0, 334.0) opacity 255"), std::string::npos) << report;
}

} // namespace
} // namespace engine
