// The stage's collision rules: the sample grid, a table of sample tests and the tile flags.
#include "action/StageCollision.h"
#include "action/StageTileFlags.h"
#include "tests/action/ActionFixture.h"

#include "engine/io/Tmx.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"

#include <gtest/gtest.h>

namespace {

// Six columns, five rows of 32-point tiles; the map at (0, 0), so heights are map heights.
//   row 0  y 128..160
//   row 1  y  96..128: a wall at x 32..64, a one-way-down plank at 64..96, an ice tile at 96..128
//   row 2  y  64..96
//   row 3  y  32..64: a tile with only a decoration property at x 160..192
//   row 4  y   0..32: solid ground
const std::vector<std::string> kRows{"......", ".#^v..", "......", ".....b", "######"};

class StageCollisionTest : public ::testing::Test {
protected:
    FixtureGrid fixture_{kRows};
    const runner::StageGrid& grid_ = fixture_.grid;
    const StageTileFlags& flags_ = fixture_.flags;
};

TEST_F(StageCollisionTest, SampleGridKeepsSamplesWithinATile) {
    const struct {
        float w, h, tw, th;
        int colsW, rowsH;
        float wStep, hStep;
    } cases[] = {
        {40, 60, 32, 32, 1, 1, 20, 30}, // the runner on the game's tiles: samples 0, 20, 40 and 0, 30, 60
        {40, 60, 20, 30, 1, 1, 20, 30}, // whole multiples need one line fewer
        {40, 60, 16, 16, 2, 3, 40.0f / 3, 15},
        {40, 60, 64, 64, 0, 0, 40, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tw << " x " << c.th);
        const runner::SampleGrid g = runner::sampleGridFor(c.w, c.h, c.tw, c.th);
        EXPECT_EQ(g.colsW, c.colsW);
        EXPECT_EQ(g.rowsH, c.rowsH);
        EXPECT_FLOAT_EQ(g.wStep, c.wStep);
        EXPECT_FLOAT_EQ(g.hStep, c.hStep);
        EXPECT_EQ(runner::sampleOffset(g.colsW + 1, g.colsW, c.w), c.w);
        EXPECT_EQ(runner::sampleHeight(g.rowsH + 1, g.rowsH, c.h), c.h);
    }
}

TEST_F(StageCollisionTest, SampleTestsTable) {
    const struct {
        const char* what;
        float nowX, nowY; // the runner where it stands (map at 0, 0)
        float x, y;       // the candidate
        int e, f;
        bool checkUp, checkDown, horizontal;
        bool hit;
        float resultX, resultY;
    } cases[] = {
        {"falling onto the ground stops on its top", 100, 32, 100, 28, 0, 0, true, false, false, true, 100,
         32},
        {"a top sample exactly on a tile's bottom edge belongs to the tile inside the box", 40, 30, 40, 36, 0,
         2, false, true, false, false, 40, 36},
        {"one point higher it is in the wall and pushed back under it", 40, 30, 40, 37, 0, 2, false, true,
         false, true, 40, 36},
        {"a right sample exactly on a tile's left edge belongs to the tile inside the box", -12, 100, -8, 100,
         2, 0, false, false, true, false, -8, 100},
        {"one point further it is in the wall and pushed back to its edge", -12, 100, -7, 100, 2, 0, false,
         false, true, true, -8, 100},
        {"right of the map is empty", 300, 40, 305, 40, 2, 0, false, false, true, false, 305, 40},
        {"below the map is empty", 100, 2, 100, -3, 0, 0, true, false, false, false, 100, -3},
        {"a plank carries a runner coming down onto it", 70, 130, 70, 126, 0, 0, true, false, false, true, 70,
         128},
        {"a plank lets a runner beside it pass", 70, 100, 70, 99, 0, 0, true, false, false, false, 70, 99},
        {"a plank lets a runner from below pass", 70, 30, 70, 40, 0, 2, false, true, false, false, 70, 40},
        {"ice stops a runner coming up against it", 100, 30, 100, 40, 0, 2, false, true, false, true, 100,
         36},
        {"ice lets a runner fall through from above", 100, 130, 100, 126, 0, 0, true, false, false, false,
         100, 126},
        {"a tile with only other properties is empty", 165, 45, 165, 40, 0, 0, true, false, false, false, 165,
         40},
        {"a wall cuts a diagonal move in the same ratio", -12, 100, -7, 110, 2, 0, false, false, true, true,
         -8, 108},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const runner::RunnerPlace now{c.nowX, c.nowY, 0.0f, 0.0f, 40.0f, 60.0f};
        const runner::CollisionResult r =
            runner::testSample(grid_, now, {1, 1, 0.0f, 0.0f}, {c.x, c.y, 0.0f, 0.0f, c.x - c.nowX, c.y - c.nowY},
                               {c.e, c.f, c.checkUp, c.checkDown, c.horizontal});
        EXPECT_EQ(r.hit, c.hit);
        EXPECT_FLOAT_EQ(r.x, c.resultX);
        EXPECT_FLOAT_EQ(r.y, c.resultY);
    }
}

TEST_F(StageCollisionTest, FlagsAreReadOnceByName) {
    // Local ids of the fixture tileset are the symbols' order: # ^ v o O x b.
    const struct {
        std::uint32_t gid;
        std::uint8_t flags;
        int coin;
    } cases[] = {
        {0, 0, 0},
        {1, StageTileFlags::kHasProperties | StageTileFlags::kSolid, 0},
        {2, StageTileFlags::kHasProperties | StageTileFlags::kUpSolid, 0},
        {3, StageTileFlags::kHasProperties | StageTileFlags::kDownSolid, 0},
        {4, StageTileFlags::kHasProperties, 1},
        {5, StageTileFlags::kHasProperties, 5},
        {6, StageTileFlags::kHasProperties, 5}, // any value but 1 is worth 5
        {7, StageTileFlags::kHasProperties, 0},
        {8, 0, 0}, // a tile of the tileset without properties
        {2 | engine::Tmx::kFlipHorizontal, StageTileFlags::kHasProperties | StageTileFlags::kUpSolid, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gid);
        EXPECT_EQ(flags_.flagsOf(c.gid), c.flags);
        EXPECT_EQ(flags_.coinWorth(c.gid), c.coin);
    }
}

} // namespace
