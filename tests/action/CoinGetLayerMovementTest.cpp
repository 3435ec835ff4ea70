// The runner's movement on the stage: standing, jumps, ledges, walls, one-way planks and the scroll.
#include "tests/action/ActionFixture.h"

#include "engine/scene/TileMap.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A stage map drawn by column ranges and heights counted from the bottom, 36 rows tall so that
// it reaches the top of the fixture's 1136-point screen from y = 200.
class Draft {
public:
    explicit Draft(int cols, int rows = 36) : rows_(static_cast<std::size_t>(rows), std::string(cols, '.')) {}
    Draft& fill(int col0, int col1, int h0, int h1, char tile) {
        for (int h = h0; h <= h1; ++h) {
            for (int c = col0; c <= col1; ++c) {
                rows_[rows_.size() - 1 - static_cast<std::size_t>(h)][static_cast<std::size_t>(c)] = tile;
            }
        }
        return *this;
    }
    const std::vector<std::string>& rows() const { return rows_; }

private:
    std::vector<std::string> rows_;
};

// The ground of every fixture: two rows, so the runner starts standing on it at y = 264.
Draft withGround(int cols) {
    return std::move(Draft(cols).fill(0, cols - 1, 0, 1, '#'));
}

class CoinGetLayerMovementTest : public ActionFixture {
protected:
    CoinGetLayer* stageOf(const Draft& draft) {
        writeStage(901, draft.rows());
        return makeRunningStage(901);
    }
};

TEST_F(CoinGetLayerMovementTest, StandingOnTheGroundStaysWithNoSpeed) {
    CoinGetLayer* stage = stageOf(withGround(30));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->runner->getPosition(), engine::Vec2(120.0f, 264.0f));
    step(*stage, 30);
    EXPECT_EQ(stage->runner->getPosition(), engine::Vec2(120.0f, 264.0f));
    EXPECT_EQ(stage->runner->vy, 0.0f);
    EXPECT_EQ(stage->jumpCount, 0);
    EXPECT_EQ(stage->map->getPosition(), engine::Vec2(0.0f, 200.0f));
}

TEST_F(CoinGetLayerMovementTest, AJumpRisesAbout180PointsInAbout055Seconds) {
    CoinGetLayer* stage = stageOf(withGround(30));
    ASSERT_NE(stage, nullptr);
    stage->charaJump();
    float top = 0.0f;
    int apexFrame = 0;
    for (int frame = 1; frame <= 80; ++frame) {
        step(*stage);
        if (stage->runner->getPositionY() > top) {
            top = stage->runner->getPositionY();
            apexFrame = frame;
        }
    }
    EXPECT_NEAR(top - 264.0f, 180.0f, 0.1f);
    EXPECT_EQ(apexFrame, 33);
    EXPECT_EQ(stage->runner->getPositionY(), 264.0f) << "back on the ground";
    EXPECT_EQ(stage->jumpCount, 0);
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"ogg/jump02.ogg"});
}

TEST_F(CoinGetLayerMovementTest, WalkingOffALedgeLeavesOneJumpInTheAir) {
    CoinGetLayer* stage = stageOf(Draft(30).fill(0, 5, 0, 1, '#'));
    ASSERT_NE(stage, nullptr);
    stage->rightTouch = 1;
    while (stage->runner->vy >= 0.0f && stage->runner->getPositionX() < 300.0f) {
        step(*stage);
    }
    ASSERT_LT(stage->runner->vy, 0.0f) << "falling off the ledge";
    EXPECT_EQ(stage->jumpCount, 0);
    // The jump zone is the right third of the control area in button mode.
    // The touch's frame already runs the jump: it starts at 660 and gravity takes one step off.
    press(2, {600.0f, 100.0f});
    EXPECT_EQ(stage->jumpCount, 1);
    EXPECT_FLOAT_EQ(stage->runner->vy, 660.0f - 1210.0f / 60.0f);
    release(2, {600.0f, 100.0f});
    tap({600.0f, 100.0f});
    EXPECT_FALSE(stage->jumpRequest) << "a second jump before landing is refused";
    EXPECT_EQ(stage->jumpCount, 1);
}

TEST_F(CoinGetLayerMovementTest, RunningIntoAWallStopsAtItsEdgeWithTheSpeedKept) {
    CoinGetLayer* stage = stageOf(withGround(30).fill(10, 10, 2, 5, '#'));
    ASSERT_NE(stage, nullptr);
    stage->rightTouch = 1;
    step(*stage, 60);
    EXPECT_EQ(stage->runner->getPositionX() + 40.0f, 320.0f);
    EXPECT_EQ(stage->runner->vx, 300.0f);
    EXPECT_EQ(stage->runner->getPositionY(), 264.0f);
}

TEST_F(CoinGetLayerMovementTest, APlankIsPassedFromBelowAndLandedOnFromAbove) {
    CoinGetLayer* stage = stageOf(withGround(30).fill(2, 8, 4, 4, '^'));
    ASSERT_NE(stage, nullptr);
    stage->charaJump();
    step(*stage, 90);
    EXPECT_EQ(stage->runner->getPositionY(), 200.0f + 160.0f) << "standing on the plank's top";
    EXPECT_EQ(stage->jumpCount, 0);
}

TEST_F(CoinGetLayerMovementTest, IceStopsARunnerFromBelowAndLetsItFallThroughFromAbove) {
    CoinGetLayer* stage = stageOf(withGround(30).fill(2, 8, 4, 4, 'v'));
    ASSERT_NE(stage, nullptr);
    stage->charaJump();
    float top = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        step(*stage);
        top = std::max(top, stage->runner->getPositionY());
    }
    EXPECT_EQ(top + 60.0f, 200.0f + 128.0f) << "the head stops at the ice's bottom";
    place(*stage, 120.0f, 200.0f + 200.0f, 0.0f, 200.0f);
    step(*stage, 60);
    EXPECT_EQ(stage->runner->getPositionY(), 264.0f) << "fell through onto the ground";
}

TEST_F(CoinGetLayerMovementTest, TheMapScrollsToItsEndsAndTheRunnerStaysOnScreen) {
    CoinGetLayer* stage = stageOf(withGround(40));
    ASSERT_NE(stage, nullptr);
    stage->rightTouch = 1;
    float highest = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        step(*stage);
        if (stage->map->getPositionX() > -640.0f) {
            highest = std::max(highest, stage->runner->getPositionX());
        }
    }
    EXPECT_LE(highest, stage->rightLine) << "the view follows at the right line";
    EXPECT_EQ(stage->map->getPositionX(), 640.0f - 40 * 32.0f);
    EXPECT_EQ(stage->runner->getPositionX(), 640.0f - 40.0f);
    stage->rightTouch = CoinGetLayer::kNoTouch;
    stage->leftTouch = 1;
    step(*stage, 400);
    EXPECT_EQ(stage->map->getPositionX(), 0.0f);
    EXPECT_EQ(stage->runner->getPositionX(), 0.0f);
}

TEST_F(CoinGetLayerMovementTest, AScrollLimitReachedInAStepTakesTheRemainderOffTheCandidate) {
    CoinGetLayer* stage = stageOf(withGround(40));
    ASSERT_NE(stage, nullptr);
    const float limit = 640.0f - 40 * 32.0f;
    place(*stage, 400.0f, 264.0f, limit + 2.0f, 200.0f);
    stage->runner->vx = 300.0f;
    stage->rightTouch = 1;
    step(*stage);
    // The map had 2 of its 5 points left; the other 3 go to the runner's candidate 405.
    EXPECT_EQ(stage->map->getPositionX(), limit);
    EXPECT_EQ(stage->runner->getPositionX(), 408.0f);
}

TEST_F(CoinGetLayerMovementTest, BothButtonsHeldStopTheRunner) {
    CoinGetLayer* stage = stageOf(withGround(30));
    ASSERT_NE(stage, nullptr);
    press(1, {100.0f, 100.0f});
    press(2, {320.0f, 100.0f});
    EXPECT_EQ(stage->leftTouch, 1);
    EXPECT_EQ(stage->rightTouch, 2);
    runFrames(1);
    const float x = stage->runner->getPositionX();
    runFrames(10);
    EXPECT_EQ(stage->runner->vx, 0.0f);
    EXPECT_EQ(stage->runner->getPositionX(), x);
    release(1, {100.0f, 100.0f});
    EXPECT_EQ(stage->runner->vx, 300.0f) << "the right touch alone runs";
}

TEST_F(CoinGetLayerMovementTest, ThePitFloorIsALandingSoTheRunnerCanJumpOutAgain) {
    // A pit under the start: the runner falls onto the top of the control area.
    CoinGetLayer* stage = stageOf(Draft(30).fill(10, 29, 0, 1, '#'));
    ASSERT_NE(stage, nullptr);
    runFrames(20);
    EXPECT_EQ(stage->runner->getPositionY(), 200.0f);
    EXPECT_EQ(stage->runner->vy, 0.0f);
    for (int jump = 0; jump < 3; ++jump) {
        SCOPED_TRACE(jump);
        tap({600.0f, 100.0f});
        EXPECT_GT(stage->runner->getPositionY(), 200.0f);
        runFrames(80);
        EXPECT_EQ(stage->runner->getPositionY(), 200.0f);
        EXPECT_EQ(stage->jumpCount, 0);
    }
}

TEST_F(CoinGetLayerMovementTest, AShortMapLiftedAtCreationStaysWhereItWasLifted) {
    // Ten rows reach only 520 points up from y = 200: the map is lifted to 1136 - 320 = 816.
    CoinGetLayer* stage = stageOf(Draft(30, 10));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->map->getPositionY(), 816.0f);
    EXPECT_EQ(stage->runner->getPositionY(), 264.0f + 616.0f);
    float last = stage->runner->getPositionY();
    for (int frame = 0; frame < 120; ++frame) {
        step(*stage);
        EXPECT_EQ(stage->map->getPositionY(), 816.0f);
        EXPECT_LE(last - stage->runner->getPositionY(), 30.0f) << "no fall longer than a sample spacing";
        last = stage->runner->getPositionY();
    }
    EXPECT_EQ(last, 200.0f);
}

TEST_F(CoinGetLayerMovementTest, AHitThatCannotMoveTheCandidateDoesNotLowerTheMap) {
    CoinGetLayer* stage = stageOf(withGround(30).fill(2, 8, 4, 4, 'v'));
    ASSERT_NE(stage, nullptr);
    // Inside the ice (entered from above), rising so that the head ends exactly on its top edge.
    place(*stage, 120.0f, 200.0f + 99.0f, 0.0f, 200.0f);
    stage->runner->gravity = 0.0f;
    stage->runner->vy = 4.0f;
    stage->moveChara(stage->runner, 0.25f);
    EXPECT_EQ(stage->map->getPositionY(), 200.0f);
    EXPECT_EQ(stage->runner->getPositionY(), 200.0f + 100.0f);
    EXPECT_EQ(stage->runner->vy, 0.0f);
}

TEST_F(CoinGetLayerMovementTest, TiltGivesASpeedThatFollowsTheReadingAndStopsAt300) {
    CoinGetLayer* stage = stageOf(withGround(60));
    ASSERT_NE(stage, nullptr);
    stage->tiltMode = true;
    const struct {
        float tilt;
        float speed; // after the step: 1000 x tilt + 0.3 x the speed before, within -300..300
    } steps[] = {{0.1f, 100.0f}, {0.1f, 130.0f},   {0.1f, 139.0f},
                 {1.0f, 300.0f}, {-0.2f, -110.0f}, {-1.0f, -300.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tilt);
        stage->tiltValue = s.tilt;
        step(*stage);
        EXPECT_FLOAT_EQ(stage->runner->vx, s.speed);
    }
}

TEST_F(CoinGetLayerMovementTest, AReleasedTouchChangesTheSpeedNowAndTheMoveOneStepLater) {
    CoinGetLayer* stage = stageOf(withGround(60));
    ASSERT_NE(stage, nullptr);
    stage->leftTouch = 1;
    stage->rightTouch = 2;
    step(*stage, 3);
    const float x = stage->runner->getPositionX();
    stage->leftTouch = CoinGetLayer::kNoTouch;
    step(*stage);
    EXPECT_EQ(stage->runner->vx, 300.0f);
    EXPECT_EQ(stage->runner->getPositionX(), x) << "this step moved with the speed stored before";
    step(*stage);
    EXPECT_FLOAT_EQ(stage->runner->getPositionX(), x + 5.0f);
}

} // namespace
