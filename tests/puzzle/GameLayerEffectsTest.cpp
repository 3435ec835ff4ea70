// The special tiles and the row runner: bombs, lightning, colour bombs and the runners' rows.
#include "tests/puzzle/RoundFixture.h"

#include "engine/core/Random.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleSystem.h"
#include "puzzle/BoardCodes.h"

#include <set>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int, int>>;

class GameLayerEffectsTest : public RoundFixture {
protected:
    // The visible cells whose tiles are erasing.
    static Cells erasing(const GameLayer& board) {
        Cells cells;
        for (int col = 0; col < board::kColumns; ++col) {
            for (int row = 0; row < board::kVisibleRows; ++row) {
                const TileSprite* tile = board.tileAt(col, row);
                if (tile != nullptr && tile->delState == board::kErasing) {
                    cells.insert({col, row});
                }
            }
        }
        return cells;
    }

    static Cells columns(std::initializer_list<int> cols) {
        Cells cells;
        for (int col : cols) {
            for (int row = 0; row < board::kVisibleRows; ++row) {
                cells.insert({col, row});
            }
        }
        return cells;
    }
};

TEST_F(GameLayerEffectsTest, BombsClearTheirBlastInTheNextCheckPass) {
    Cells red;
    for (int col = 1; col <= 5; ++col) {
        for (int row = 1; row <= 5; ++row) {
            if (!((col == 1 || col == 5) && (row == 1 || row == 5))) {
                red.insert({col, row});
            }
        }
    }
    const struct {
        std::vector<int> items;
        int col, row;
        Cells cleared; // the bomb's own cell included: it is already erasing
        float scale;
    } cases[] = {
        {{}, 0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0.5f},
        {{5}, 3, 3, red, 1.0f},
        {{}, 3, 3, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bomb at " << c.col << "," << c.row);
        GameLayer* board = startRound(0, c.items);
        layOut(*board, 6, 6);
        TileSprite* bomb = place(*board, c.col, c.row, board::kBomb);
        const std::size_t children = board->getChildrenCount();
        tap(centre(*board, c.col, c.row));
        EXPECT_EQ(erasing(*board), c.cleared);
        EXPECT_EQ(board->totalDelNum, static_cast<int>(c.cleared.size()) - 1);
        EXPECT_FALSE(bomb->isVisible());
        EXPECT_EQ(board->bombKey, -1);
        // The blast's particles sit at the cell's centre, half size unless the bomb is red.
        engine::ParticleSystem* blast = nullptr;
        for (const auto& child : board->children()) {
            if (auto* particles = dynamic_cast<engine::ParticleSystem*>(child.get())) {
                blast = particles;
            }
        }
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(board->getChildrenCount(), children + 1);
        EXPECT_EQ(blast->getPosition(), centre(*board, c.col, c.row));
        EXPECT_EQ(blast->getScale(), c.scale);
        EXPECT_EQ(blast->getLocalZOrder(), 5);
    }
}

TEST_F(GameLayerEffectsTest, LightningStrikesItsColumnOrTheRedLightningsThree) {
    const struct {
        std::vector<int> items;
        int col;
        Cells cleared;
    } cases[] = {
        {{}, 4, columns({4})},
        {{6}, 4, columns({2, 4, 6})},
        {{6}, 2, columns({0, 2, 4})},
        {{6}, 5, columns({1, 3, 5})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lightning on " << c.col << (c.items.empty() ? "" : " (red)"));
        GameLayer* board = startRound(0, c.items);
        layOut(*board, 6, 6);
        place(*board, c.col, 6, board::kLightning);
        tap(centre(*board, c.col, 6));
        // The ring at (6, 6) is never struck.
        Cells expected = c.cleared;
        expected.erase({6, 6});
        EXPECT_EQ(erasing(*board), expected);
        if (c.items.empty()) {
            EXPECT_TRUE(board->widgets().lightningFlash->isVisible());
            EXPECT_EQ(board->widgets().lightningFlash->getPositionX(),
                      12.0f + 88.0f * static_cast<float>(c.col));
        } else {
            std::set<float> flashes;
            for (const engine::ColorLayer* flash : board->widgets().lightningFlashes) {
                EXPECT_TRUE(flash->isVisible());
                flashes.insert(flash->getPositionX());
            }
            std::set<float> struck;
            for (const auto& [col, row] : c.cleared) {
                struck.insert(12.0f + 88.0f * static_cast<float>(col));
            }
            EXPECT_EQ(flashes, struck);
        }
    }
}

TEST_F(GameLayerEffectsTest, ColourBombOfAnAbsentColourClearsOnlyItselfAndNoCombo) {
    GameLayer* board = startRound();
    // The colour the bomb will draw, read from a copy of the seeded sequence.
    engine::Random::seed(99);
    const int colour = static_cast<int>(engine::Random::next() % 7u) + 1;
    std::vector<int> others;
    for (int k = 1; k <= 7; ++k) {
        if (k != colour) {
            others.push_back(k);
        }
    }
    layOut(*board, 3, 3, others);
    TileSprite* bomb = place(*board, 0, 0, board::kColourBomb);
    engine::Random::seed(99);
    tap(centre(*board, 0, 0));
    EXPECT_EQ(erasing(*board), (Cells{{0, 0}}));
    EXPECT_EQ(board->totalDelNum, 0);
    runUntilAtRest(*board);
    EXPECT_EQ(board->maxCombo, 0);
    EXPECT_EQ(board->score, 0);
    EXPECT_NE(board->tileAt(0, 0), bomb);

    // A colour that is there is cleared wherever it stands.
    layOut(*board, 3, 3);
    engine::Random::seed(99);
    place(*board, 0, 0, board::kColourBomb);
    tap(centre(*board, 0, 0));
    Cells coloured{{0, 0}};
    for (int col = 0; col < 7; ++col) {
        for (int row = 0; row < 7; ++row) {
            if (board->tileAt(col, row)->type == colour) {
                coloured.insert({col, row});
            }
        }
    }
    EXPECT_GT(coloured.size(), 1u);
    EXPECT_EQ(erasing(*board), coloured);
}

TEST_F(GameLayerEffectsTest, RedRunnerNeverPicksTheTopRowAndClearsTwoRows) {
    GameLayer* board = startRound(0, {7});
    std::set<int> rows;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        layOut(*board);
        board->runnerComing = false;
        board->totalDelNum = board->coinStep - 1;
        TileSprite* start = board->tileAt(0, 0);
        board->tileAt(1, 0)->type = start->type;
        board->tileAt(2, 0)->type = start->type;
        start->status = board::kArrived;
        engine::Random::seed(seed);
        runFrames(1);
        ASSERT_TRUE(board->runnerComing);
        rows.insert(board->runnerRow);
    }
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(*rows.rbegin(), 5);

    // The runner comes down to the middle of its two rows and clears both.
    layOut(*board);
    const int row = board->runnerRow;
    int frames = 0;
    while (board->runnerComing && frames++ < 300) {
        runFrames(1);
    }
    Cells expected;
    for (int col = 0; col < 7; ++col) {
        for (int r : {row, row + 1}) {
            if (board::isColour(board->tileAt(col, r)->type)) {
                expected.insert({col, r});
            }
        }
    }
    EXPECT_EQ(erasing(*board), expected);
    EXPECT_EQ(board->widgets().runner->getPositionY(),
              board->boardY + 88.0f * static_cast<float>(row) + 44.0f);
    EXPECT_EQ(board->widgets().rowFlash->getContentSize().height, 176.0f);
}

TEST_F(GameLayerEffectsTest, ACoinStepDuringARunSendsTheRunnerOnFromWhereItRuns) {
    GameLayer* board = startRound();
    layOut(*board);
    board->runnerComing = true;
    board->runnerRow = 0;
    int frames = 0;
    while (board->runnerComing && frames++ < 300) {
        runFrames(1);
    }
    runFrames(5);
    ASSERT_TRUE(board->widgets().rowFlash->isVisible());
    const float runningX = board->widgets().runner->getPositionX();
    EXPECT_GT(runningX, board->runnerHome.x);
    // The next coin step, while it runs along row 0.
    layOut(*board);
    board->totalDelNum = board->coinStep - 1;
    board->tileAt(1, 6)->type = board->tileAt(0, 6)->type;
    board->tileAt(2, 6)->type = board->tileAt(0, 6)->type;
    board->tileAt(0, 6)->status = board::kArrived;
    runFrames(1);
    ASSERT_TRUE(board->runnerComing);
    runFrames(1);
    // Every row is at or above row 0, so it arrives at once from where it ran, not from home.
    EXPECT_FALSE(board->runnerComing);
    EXPECT_EQ(board->widgets().runner->getPositionY(),
              board->boardY + 88.0f * static_cast<float>(board->runnerRow));
    EXPECT_GT(board->widgets().runner->getPositionX(), runningX);
}

} // namespace
