// The board's rules: cells under points, the pause corner, swipes, the ring's steps, blasts and bolts.
#include "puzzle/BoardRules.h"
#include "puzzle/BoardCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using board::Cell;

// A 640 x 1136 screen: the board's bottom edge at 168, its top edge at 168 + 616 = 784.
const board::Geometry kScreen{12.0f, 168.0f, 88.0f, 88.0f, 640.0f, 1136.0f};

TEST(BoardRulesTest, BoardAreaIsOpenAndCellsTruncate) {
    const struct {
        engine::Vec2 p;
        bool inside;
        Cell cell;
    } cases[] = {
        {{12.0f, 200.0f}, false, {}},     // on the left edge
        {{12.5f, 168.5f}, true, {0, 0}},  // just inside the bottom-left corner
        {{628.0f, 200.0f}, false, {}},    // on the right edge (640 - 12)
        {{627.9f, 783.9f}, true, {6, 6}}, // just inside the top-right corner
        {{300.0f, 168.0f}, false, {}},    // on the bottom edge
        {{300.0f, 784.0f}, false, {}},    // on the top edge
        {{100.0f, 256.0f}, true, {1, 1}}, // a cell's corner belongs to the cell above right
        {{99.99f, 255.99f}, true, {0, 0}}, {{320.0f, 480.0f}, true, {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(board::inBoardArea(kScreen, c.p), c.inside);
        if (c.inside) {
            EXPECT_EQ(board::cellOf(kScreen, c.p), c.cell);
        }
    }
}

TEST(BoardRulesTest, PauseCornerIsOpen) {
    const std::pair<engine::Vec2, bool> cases[] = {
        {{50.0f, 1086.0f}, true},  {{0.0f, 1086.0f}, false},  {{100.0f, 1086.0f}, false},
        {{50.0f, 1036.0f}, false}, {{50.0f, 1136.0f}, false}, {{99.9f, 1036.1f}, true},
    };
    for (const auto& [p, inside] : cases) {
        EXPECT_EQ(board::inPauseCorner(kScreen, p), inside) << p.x << "," << p.y;
    }
}

TEST(BoardRulesTest, SwipeDirectionWaitsUpToTwentyPointsAndTiesAreVertical) {
    const std::pair<engine::Vec2, int> cases[] = {
        {{20.0f, 0.0f}, board::kNoDirection}, {{21.0f, 0.0f}, board::kRight},
        {{-21.0f, 5.0f}, board::kLeft},       {{0.0f, 20.0f}, board::kNoDirection},
        {{3.0f, 21.0f}, board::kUp},          {{0.0f, -21.0f}, board::kDown},
        {{30.0f, 30.0f}, board::kUp},         {{30.0f, -30.0f}, board::kDown},
        {{-30.0f, 30.0f}, board::kUp},        {{20.0f, 19.0f}, board::kNoDirection},
        {{20.5f, 20.5f}, board::kUp},
    };
    for (const auto& [delta, dir] : cases) {
        EXPECT_EQ(board::swipeDirection(delta), dir) << delta.x << "," << delta.y;
    }
}

TEST(BoardRulesTest, SwipeTargetIsClampedToTheVisibleBoard) {
    EXPECT_EQ(board::swipeTarget({6, 2}, board::kRight), (Cell{6, 2}));
    EXPECT_EQ(board::swipeTarget({0, 2}, board::kLeft), (Cell{0, 2}));
    EXPECT_EQ(board::swipeTarget({2, 6}, board::kUp), (Cell{2, 6}));
    EXPECT_EQ(board::swipeTarget({2, 0}, board::kDown), (Cell{2, 0}));
    EXPECT_EQ(board::swipeTarget({2, 3}, board::kRight), (Cell{3, 3}));
    EXPECT_EQ(board::swipeTarget({2, 3}, board::kUp), (Cell{2, 4}));
}

std::vector<Cell> walk(Cell from, Cell to) {
    std::vector<Cell> cells;
    while (!(from == to) && cells.size() < 20) {
        from = board::ringStep(from, to);
        cells.push_back(from);
    }
    return cells;
}

TEST(BoardRulesTest, RingStepsDiagonallyOnlyWhileTheDistancesDifferByLessThanTwice) {
    const struct {
        Cell from, to;
        std::vector<Cell> cells;
    } cases[] = {
        {{3, 3}, {6, 4}, {{4, 3}, {5, 3}, {6, 4}}},
        {{3, 3}, {4, 6}, {{3, 4}, {3, 5}, {4, 6}}},
        {{3, 3}, {0, 0}, {{2, 2}, {1, 1}, {0, 0}}},
        {{3, 3}, {1, 6}, {{2, 4}, {2, 5}, {1, 6}}}, // 3 div 2 is 1: diagonal, then straight up
        {{3, 3}, {3, 0}, {{3, 2}, {3, 1}, {3, 0}}},
        {{3, 3}, {5, 3}, {{4, 3}, {5, 3}}},
        {{0, 0}, {6, 2}, {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.col << "," << c.from.row << " to " << c.to.col << "," << c.to.row);
        EXPECT_EQ(walk(c.from, c.to), c.cells);
    }
}

std::set<std::pair<int, int>> blast(int centreKey, bool big) {
    std::set<std::pair<int, int>> cells;
    for (int col = 0; col < board::kColumns; ++col) {
        for (int row = 0; row < board::kVisibleRows; ++row) {
            if (board::isBombed(centreKey, row, col, big)) {
                cells.insert({col, row});
            }
        }
    }
    return cells;
}

TEST(BoardRulesTest, BlastCoversNineCellsOrTheRedBombsTwentyOne) {
    EXPECT_EQ(blast(board::cellKey(0, 0), false),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    std::set<std::pair<int, int>> red;
    for (int col = 1; col <= 5; ++col) {
        for (int row = 1; row <= 5; ++row) {
            const bool corner = (col == 1 || col == 5) && (row == 1 || row == 5);
            if (!corner) {
                red.insert({col, row});
            }
        }
    }
    EXPECT_EQ(red.size(), 21u);
    EXPECT_EQ(blast(board::cellKey(3, 3), true), red);
    EXPECT_EQ(blast(board::cellKey(3, 3), false).size(), 9u);
    EXPECT_EQ(
        blast(board::cellKey(6, 6), true),
        (std::set<std::pair<int, int>>{{4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}, {6, 6}}));
}

TEST(BoardRulesTest, RedLightningStrikesThreeColumnsOfTheSameParity) {
    const std::array<int, 3> odd{1, 3, 5};
    const std::array<int, 3> low{0, 2, 4};
    const std::array<int, 3> high{2, 4, 6};
    const std::array<int, 3> expected[] = {low, odd, low, odd, high, odd, high};
    for (int col = 0; col < board::kColumns; ++col) {
        EXPECT_EQ(board::struckColumns(col), expected[col]) << "column " << col;
    }
}

TEST(BoardRulesTest, CodesAndKeys) {
    EXPECT_EQ(board::cellKey(6, 13), 136);
    EXPECT_EQ(board::colOf(136), 6);
    EXPECT_EQ(board::rowOf(136), 13);
    EXPECT_EQ(board::opposite(board::kUp), board::kDown);
    EXPECT_EQ(board::opposite(board::kLeft), board::kRight);
}

} // namespace
