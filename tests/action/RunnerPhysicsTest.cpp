// The runner's movement rules as plain functions: the scroll rule, the correction loop, the sample test.
#include "action/RunnerPhysics.h"
#include "tests/action/ActionFixture.h"
#include "tests/action/StageProbe.h"

#include "engine/scene/Scene.h"
#include "engine/scene/TileMap.h"

#include <gtest/gtest.h>

namespace {

// The fixture screen's two axes: 640 x 1136, a map of 40 x 36 tiles of 32 points.
constexpr runner::ScrollAxis kAcross{640.0f, 40 * 32.0f, runner::kBoxWidth, runner::kLeftLine,
                                     640.0f - runner::kRightLineInset, 0.0f, 0.0f};
constexpr runner::ScrollAxis kUp{1136.0f, 36 * 32.0f, runner::kBoxHeight, runner::kBottomLine,
                                 1136.0f - runner::kTopLineInset, runner::kFloorY, runner::kFloorY};

TEST(RunnerPhysicsTest, OneScrollRuleServesBothAxes) {
    const struct {
        const char* what;
        const runner::ScrollAxis* axis;
        float at, mapAt, candidate;
        float expectCandidate, expectMap;
        bool belowFloor;
    } cases[] = {
        {"between the lines only the runner moves", &kAcross, 300, -100, 305, 305, -100, false},
        {"past the right line the map takes the move", &kAcross, 400, -100, 405, 400, -105, false},
        {"the map's right end reached in a step: the rest goes to the runner", &kAcross, 400, -638, 405, 408,
         -640, false},
        {"at the map's right end the runner stops at the screen's edge", &kAcross, 598, -640, 605, 600, -640,
         false},
        {"past the left line the map comes back", &kAcross, 200, -100, 195, 200, -95, false},
        {"at the map's left end the runner stops at x = 0", &kAcross, 2, 0, -3, 0, 0, true},
        {"past the top line the map goes down", &kUp, 876, 200, 880, 876, 196, false},
        {"the map's lowest place reached: the rest goes to the runner", &kUp, 876, -14, 880, 882, -16, false},
        {"at the map's lowest place the runner stops under the screen's top", &kUp, 1070, -16, 1080, 1076, -16,
         false},
        {"below the bottom line the map comes back up", &kUp, 400, 100, 390, 400, 110, false},
        {"the map's highest place reached in a step: the rest goes to the runner", &kUp, 400, 195, 380, 365,
         200, false},
        {"at the map's highest place the floor holds the runner", &kUp, 210, 200, 190, 200, 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const runner::Scrolled s = runner::scrollAxis(*c.axis, c.at, c.mapAt, c.candidate);
        EXPECT_EQ(s.candidate, c.expectCandidate);
        EXPECT_EQ(s.map, c.expectMap);
        EXPECT_EQ(s.belowFloor, c.belowFloor);
    }
}

// Eight columns, five rows of 32-point tiles, the map at (0, 0): ground along the bottom and a
// wall two tiles high at x 160..192.
//   row 2  y 64..96     row 3  y 32..64     row 4  y 0..32
const std::vector<std::string> kWallRows{"........", "........", ".....#..", ".....#..", "########"};

class RunnerPhysicsGridTest : public ::testing::Test {
protected:
    FixtureGrid fixture_{kWallRows};
    const runner::StageGrid& grid_ = fixture_.grid;
};

TEST_F(RunnerPhysicsGridTest, TheCorrectionLoopPutsTheRunnerAgainstTheWallAndOnTheGround) {
    const runner::SampleGrid samples = runner::sampleGridFor(40.0f, 60.0f, 32.0f, 32.0f);
    const struct {
        const char* what;
        float nowX, nowY, cx, cy;
        float expectX, expectY;
        bool stopped, landed;
    } cases[] = {
        {"running into the wall stops the right edge at its left edge", 115, 32, 125, 32, 120, 32, false,
         false},
        {"falling while running into the wall: back to its edge, then onto the ground, the run cut in the "
         "same ratio",
         115, 36, 125, 26, 119, 32, true, true},
        {"falling onto the ground lands", 40, 36, 40, 30, 40, 32, true, true},
        {"rising under nothing is left alone", 40, 32, 40, 38, 40, 38, false, false},
        {"running left into the wall's right side stops at its edge", 195, 32, 190, 32, 192, 32, false, false},
        {"running left away from the wall is left alone", 120, 32, 115, 32, 115, 32, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const runner::RunnerPlace now{c.nowX, c.nowY, 0.0f, 0.0f, 40.0f, 60.0f};
        float cx = c.cx;
        float cy = c.cy;
        float mapY = 0.0f;
        const runner::Correction done = runner::correct(grid_, now, samples, cx, cy, 0.0f, mapY);
        EXPECT_EQ(cx, c.expectX);
        EXPECT_EQ(cy, c.expectY);
        EXPECT_EQ(mapY, 0.0f) << "settled within the passes";
        EXPECT_EQ(done.stopped, c.stopped);
        EXPECT_EQ(done.landed, c.landed);
    }
}

TEST_F(RunnerPhysicsGridTest, TheSampleTestReadsTheSampleGridAndTheCandidate) {
    // The right column of a 40-point box is its edge, whatever the spacing of the inner columns.
    const runner::RunnerPlace now{115.0f, 32.0f, 0.0f, 0.0f, 40.0f, 60.0f};
    const runner::SampleGrid samples = runner::sampleGridFor(40.0f, 60.0f, 32.0f, 32.0f);
    const runner::CollisionResult edge =
        runner::testSample(grid_, now, samples, {125.0f, 32.0f, 0.0f, 0.0f, 10.0f, 0.0f}, {2, 0, false, false, true});
    EXPECT_TRUE(edge.hit);
    EXPECT_EQ(edge.x, 120.0f);
    EXPECT_EQ(edge.y, 32.0f);
    const runner::CollisionResult middle =
        runner::testSample(grid_, now, samples, {125.0f, 32.0f, 0.0f, 0.0f, 10.0f, 0.0f}, {1, 0, false, false, true});
    EXPECT_FALSE(middle.hit) << "the middle column at x 145 is left of the wall";
    // The same place with the map moved under it: the candidate is read relative to the map.
    const runner::RunnerPlace shifted{115.0f, 32.0f, -32.0f, 0.0f, 40.0f, 60.0f};
    const runner::CollisionResult far = runner::testSample(grid_, shifted, samples,
                                                           {125.0f, 32.0f, -32.0f, 0.0f, 10.0f, 0.0f},
                                                           {1, 0, false, false, true});
    EXPECT_TRUE(far.hit);
    EXPECT_EQ(far.x, 160.0f - 32.0f - 20.0f);
}

class RunnerStepTest : public ActionFixture {};

// The level checker steps the rules with no screen: from the stage's start, under the same inputs,
// it must go exactly where the stage's own movement step takes the runner.
TEST_F(RunnerStepTest, TheProbeWithoutAScreenFollowsTheStageBitForBit) {
    // Two stages that start high and low, and a map too short for the screen, lifted at the start.
    std::vector<std::string> shortMap(12, std::string(60, '.'));
    shortMap[10] = shortMap[11] = std::string(60, '#');
    writeStage(902, shortMap);
    for (int stage : {1, 3, 902}) {
        SCOPED_TRACE(stage);
        CoinGetLayer* layer = makeRunningStage(stage);
        ASSERT_NE(layer, nullptr);
        StageProbe probe(stage);
        ASSERT_TRUE(probe.fault().empty()) << probe.fault();
        const auto same = [&](int frame) {
            const runner::State s = probe.state();
            SCOPED_TRACE(frame);
            EXPECT_EQ(s.x, layer->runner->getPositionX());
            EXPECT_EQ(s.y, layer->runner->getPositionY());
            EXPECT_EQ(s.vx, layer->runner->vx);
            EXPECT_EQ(s.vy, layer->runner->vy);
            EXPECT_EQ(s.mapX, layer->map->getPositionX());
            EXPECT_EQ(s.mapY, layer->map->getPositionY());
            EXPECT_EQ(s.jumpCount, layer->jumpCount);
            return !testing::Test::HasFailure();
        };
        ASSERT_TRUE(same(0)) << "the same start";
        EXPECT_EQ(probe.course().mapBaseY, layer->mapBaseY);
        for (int frame = 1; frame <= 600; ++frame) {
            const auto hold = (frame / 90) % 3 == 2 ? StageProbe::Hold::Left : StageProbe::Hold::Right;
            const bool jump = frame % 47 == 0;
            layer->rightTouch = hold == StageProbe::Hold::Right ? 1 : CoinGetLayer::kNoTouch;
            layer->leftTouch = hold == StageProbe::Hold::Left ? 2 : CoinGetLayer::kNoTouch;
            if (jump && layer->jumpCount < layer->maxJumps) {
                layer->charaJump();
            }
            step(*layer);
            probe.step(hold, jump);
            ASSERT_TRUE(same(frame));
        }
        EXPECT_NE(probe.state().mapX, 0.0f) << "the run went far enough to scroll the map";
        runScene(engine::Scene::create());
    }
}

} // namespace
