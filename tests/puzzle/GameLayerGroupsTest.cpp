// Group detection: groups erased at the group size, moving tiles left out, the pre-check's steps.
#include "tests/puzzle/PuzzleFixture.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int, int>>;

class GroupCheckTest : public PuzzleFixture {};

struct GroupCase {
    std::string name;
    int mode;
    Cells cells; // like tiles of colour 1; the check starts from the first
    int erased;  // tiles expected to be erasing afterwards
};
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupCheckCases : public PuzzleFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupCheckCases, ErasesConnectedSetOnlyWhenGroupSizeIsReached) {
    const GroupCase& c = GetParam();
    GameLayer* board = makeBoard(c.mode);
    ASSERT_NE(board, nullptr);
    clearTiles(*board);
    for (auto [col, row] : c.cells) {
        place(*board, col, row, 1);
    }
    // Another colour beside the set, and the same colour apart from it, never join it.
    place(*board, 5, 6, 2);
    place(*board, 6, 6, 1);

    startGroupCheck(*board, c.cells.front().first, c.cells.front().second);

    int erasing = 0;
    for (auto [col, row] : c.cells) {
        erasing += board->tileAt(col, row)->delState == 1 ? 1 : 0;
    }
    EXPECT_EQ(erasing, c.erased);
    EXPECT_EQ(board->delCount, c.erased);
    EXPECT_EQ(board->totalDelNum, c.erased * (c.mode + 1));
    EXPECT_EQ(board->busy, c.erased > 0);
    EXPECT_EQ(board->tileAt(5, 6)->delState, 0);
    EXPECT_EQ(board->tileAt(6, 6)->delState, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GroupCheckCases,
                         ::testing::Values(GroupCase{"LOfThreeMode0", 0, {{2, 2}, {2, 3}, {3, 2}}, 3},
                                           GroupCase{"TwoMode0", 0, {{2, 2}, {3, 2}}, 0},
                                           GroupCase{"SquareMode1", 1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 4},
                                           GroupCase{"ThreeMode1", 1, {{0, 0}, {1, 0}, {2, 0}}, 0},
                                           GroupCase{"FourMode2", 2, {{4, 4}, {4, 5}, {4, 6}, {3, 6}}, 0},
                                           GroupCase{
                                               "DiagonalIsNotConnected", 0, {{1, 1}, {2, 2}, {3, 3}}, 0}),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

TEST_F(GroupCheckTest, SevenInMode2EraseFiveTogetherThenTwoOnTheSpot) {
    GameLayer* board = makeBoard(2);
    ASSERT_NE(board, nullptr);
    clearTiles(*board);
    for (int col = 0; col < 7; ++col) {
        place(*board, col, 0, 4);
    }

    // From the middle the fill runs right to the edge (four waiting), then left: the fifth tile,
    // (2,0), completes the group and the two beyond it are erased as the fill reaches them.
    startGroupCheck(*board, 3, 0);

    EXPECT_EQ(board->checkList, (std::vector<int>{3, 4, 5, 6}));
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(board->tileAt(col, 0)->delState, 1) << col;
        EXPECT_EQ(board->tileAt(col, 0)->status, 0) << col;
    }
    EXPECT_EQ(board->totalDelNum, 21);
    EXPECT_EQ(board->delCount, 7);
    EXPECT_EQ(board->lastDelKey, 0);
}

TEST_F(GroupCheckTest, MovingTileIsNeitherCountedNorErased) {
    GameLayer* board = makeBoard(0);
    ASSERT_NE(board, nullptr);
    clearTiles(*board);
    place(*board, 0, 0, 3);
    place(*board, 1, 0, 3);
    TileSprite* moving = place(*board, 2, 0, 3, 1);

    startGroupCheck(*board, 0, 0);

    EXPECT_EQ(moving->delState, 0);
    EXPECT_EQ(moving->checkMark, 0);
    EXPECT_EQ(board->tileAt(0, 0)->delState, 0);
    EXPECT_EQ(board->totalDelNum, 0);

    // Once it has come to rest the same three make a group.
    moving->status = 10;
    for (auto& [key, tile] : board->tiles) {
        tile->checkMark = 0;
    }
    startGroupCheck(*board, 0, 0);
    EXPECT_EQ(board->totalDelNum, 3);
}

struct PreCheckCase {
    std::string name;
    int mode;
    Cells placed; // like tiles already on the board
    std::pair<int, int> cell;
    bool completes;
};
void PrintTo(const PreCheckCase& c, std::ostream* os) {
    *os << c.name;
}

class PreCheckCases : public PuzzleFixture, public ::testing::WithParamInterface<PreCheckCase> {};

TEST_P(PreCheckCases, StartLooksOnlyDownAndLeft) {
    const PreCheckCase& c = GetParam();
    GameLayer* board = makeBoard(c.mode);
    ASSERT_NE(board, nullptr);
    clearTiles(*board);
    for (auto [col, row] : c.placed) {
        place(*board, col, row, 5);
    }
    board->checkCount = 1;
    EXPECT_EQ(board->preCheckErase(5, c.cell.second, c.cell.first, 0), c.completes);
    for (auto [col, row] : c.placed) {
        EXPECT_EQ(board->tileAt(col, row)->delState, 0);
        EXPECT_EQ(board->tileAt(col, row)->checkMark, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, PreCheckCases,
    ::testing::Values(PreCheckCase{"TwoAboveIgnored", 0, {{3, 4}, {3, 5}}, {3, 3}, false},
                      PreCheckCase{"TwoRightIgnored", 0, {{4, 3}, {5, 3}}, {3, 3}, false},
                      PreCheckCase{"AboveAndRightIgnored", 0, {{3, 4}, {4, 3}}, {3, 3}, false},
                      PreCheckCase{"TwoBelow", 0, {{3, 2}, {3, 1}}, {3, 3}, true},
                      PreCheckCase{"TwoLeft", 0, {{2, 3}, {1, 3}}, {3, 3}, true},
                      PreCheckCase{"BelowAndLeft", 0, {{3, 2}, {2, 3}}, {3, 3}, true},
                      // Reached through the tile below, the walk may turn right and up again.
                      PreCheckCase{"BelowThenRightThenUp", 1, {{3, 2}, {4, 2}, {4, 3}}, {3, 3}, true},
                      PreCheckCase{"RowOfFourNeedsFiveInMode2", 2, {{0, 0}, {1, 0}, {2, 0}}, {3, 0}, false},
                      // The walk counts steps, not tiles: round the square and out again makes five
                      // steps from only four like tiles.
                      PreCheckCase{"SquareCountsStepsMode2", 2, {{0, 0}, {1, 0}, {0, 1}}, {1, 1}, true}),
    [](const ::testing::TestParamInfo<PreCheckCase>& info) { return info.param.name; });

TEST_F(GroupCheckTest, PreCheckHorizontalStepRefusesMarkedTileVerticalDoesNot) {
    GameLayer* board = makeBoard(0);
    ASSERT_NE(board, nullptr);
    clearTiles(*board);
    place(*board, 1, 0, 6)->checkMark = 1;
    place(*board, 0, 0, 6);
    board->checkCount = 1;
    EXPECT_FALSE(board->preCheckErase(6, 0, 2, 0));

    clearTiles(*board);
    place(*board, 0, 1, 6)->checkMark = 1;
    place(*board, 0, 0, 6);
    board->checkCount = 1;
    EXPECT_TRUE(board->preCheckErase(6, 2, 0, 0));
}

} // namespace
