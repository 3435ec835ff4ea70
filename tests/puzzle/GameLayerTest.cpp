// A fresh puzzle board: every cell and the ring, specials drawn, coin captions and the items' effects.
#include "tests/puzzle/PuzzleFixture.h"

#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "services/LocalizedString.h"

#include <queue>
#include <set>
#include <string>
#include <vector>

namespace {

class GameLayerTest : public PuzzleFixture {};

// The largest connected set of one colour in the visible rows, found by a plain flood fill.
int largestVisibleGroup(const GameLayer& board) {
    std::set<int> seen;
    int largest = 0;
    for (int start = 0; start < 70; ++start) {
        const TileSprite* first = board.tileAt(start % 10, start / 10);
        if (first == nullptr || first->type < 1 || first->type > 7 || seen.count(start) != 0) {
            continue;
        }
        int size = 0;
        std::queue<int> open;
        open.push(start);
        seen.insert(start);
        while (!open.empty()) {
            const int key = open.front();
            open.pop();
            ++size;
            const int col = key % 10;
            const int row = key / 10;
            const int next[4][2] = {{col, row + 1}, {col + 1, row}, {col, row - 1}, {col - 1, row}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= 7 || n[1] < 0 || n[1] >= 7) {
                    continue;
                }
                const int k = n[0] + 10 * n[1];
                const TileSprite* t = board.tileAt(n[0], n[1]);
                if (t != nullptr && t->type == first->type && seen.insert(k).second) {
                    open.push(k);
                }
            }
        }
        largest = std::max(largest, size);
    }
    return largest;
}

TEST_F(GameLayerTest, FreshBoardHoldsEveryCellTheRingAtItsCentreAndNoGroup) {
    for (int mode = 0; mode < 3; ++mode) {
        for (std::uint32_t seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " seed " + std::to_string(seed));
            engine::Random::seed(seed);
            GameLayer* board = makeBoard(mode);
            ASSERT_NE(board, nullptr);
            ASSERT_EQ(board->tiles.size(), 98u);
            int rings = 0;
            for (int col = 0; col < 7; ++col) {
                for (int row = 0; row < 14; ++row) {
                    const TileSprite* tile = board->tileAt(col, row);
                    ASSERT_NE(tile, nullptr);
                    EXPECT_EQ(tile->cellKey, col + 10 * row);
                    EXPECT_EQ(tile->status, row < 7 ? 10 : 0);
                    EXPECT_EQ(tile->getPosition(), board->cellPosition(col, row));
                    EXPECT_EQ(tile->parent(), board);
                    if (tile->type == 0) {
                        ++rings;
                        EXPECT_EQ(tile->getLocalZOrder(), 20);
                    } else {
                        EXPECT_EQ(tile->getLocalZOrder(), 10);
                    }
                }
            }
            EXPECT_EQ(rings, 1);
            EXPECT_EQ(board->tileAt(3, 3)->type, 0);
            EXPECT_LT(largestVisibleGroup(*board), board->groupSize);
            EXPECT_TRUE(board->countingDown);
        }
    }
}

TEST_F(GameLayerTest, SpecialDrawnAtTheRingCellIsUsedUpAndCounted) {
    // With all three special items a special is drawn often enough that some seed draws one for
    // the ring's cell: the count then exceeds the specials on the board by one.
    bool found = false;
    for (std::uint32_t seed = 1; seed <= 400 && !found; ++seed) {
        engine::Random::seed(seed);
        GameLayer* board = makeBoard(0, {0, 1, 2});
        ASSERT_NE(board, nullptr);
        const int kinds[3] = {10, 20, 30};
        for (int k = 0; k < 3; ++k) {
            int onBoard = 0;
            for (const auto& [key, tile] : board->tiles) {
                onBoard += tile->type == kinds[k] ? 1 : 0;
            }
            EXPECT_LE(onBoard, board->specialMade[k]);
            EXPECT_LE(board->specialMade[k], onBoard + 1);
            if (board->specialMade[k] == onBoard + 1) {
                found = true;
                EXPECT_EQ(board->tileAt(3, 3)->type, 0) << "seed " << seed;
            }
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(GameLayerTest, CoinCaptionCarriesTheModeMultiplier) {
    const std::string caption = LocalizedString("COINS", "取得コイン数");
    const char* expected[3] = {"", "(×2)", "(×3)"};
    for (int mode = 0; mode < 3; ++mode) {
        GameLayer* board = makeBoard(mode);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->widgets().coinLabel->getString(), caption + expected[mode] + ": 0") << mode;
    }
}

struct ItemCase {
    std::vector<int> items;
    float playTime;
    int coinStep;
    std::array<int, 3> odds;
    std::array<int, 3> max;
    bool redBomb, redLightning, redRunner;
};

TEST_F(GameLayerTest, ItemsSetTheRoundsParameters) {
    const std::vector<ItemCase> cases{
        {{}, 50.0f, 200, {300, 300, 300}, {1, 1, 1}, false, false, false},
        {{0, 3}, 60.0f, 200, {30, 300, 300}, {5, 1, 1}, false, false, false},
        {{1, 2}, 50.0f, 200, {300, 30, 30}, {1, 5, 5}, false, false, false},
        {{4, 5, 6, 7}, 50.0f, 150, {300, 300, 300}, {1, 1, 1}, true, true, true},
        {{8, -1, 99}, 50.0f, 200, {300, 300, 300}, {1, 1, 1}, false, false, false},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.items));
        GameLayer* board = makeBoard(1, c.items);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->items, c.items);
        EXPECT_EQ(board->playTime, c.playTime);
        EXPECT_EQ(board->timeLeft, c.playTime);
        EXPECT_EQ(board->coinStep, c.coinStep);
        EXPECT_EQ(board->specialOdds, c.odds);
        EXPECT_EQ(board->specialMax, c.max);
        EXPECT_EQ(board->redBomb, c.redBomb);
        EXPECT_EQ(board->redLightning, c.redLightning);
        EXPECT_EQ(board->redRunner, c.redRunner);
        EXPECT_EQ(board->widgets().timeLabel->getString(), std::to_string(static_cast<int>(c.playTime)));
        EXPECT_EQ(board->widgets().coinStepLabel->getString(), "0/" + std::to_string(c.coinStep));
        EXPECT_FLOAT_EQ(board->widgets().rowFlash->getContentSize().height, c.redRunner ? 176.0f : 88.0f);
    }
}

TEST_F(GameLayerTest, ColourBombItemAllowsFiveAndNoMore) {
    GameLayer* board = makeBoard(0, {0, 3});
    ASSERT_NE(board, nullptr);
    int bombs = board->specialMade[0];
    for (int i = 0; i < 3000; ++i) {
        bombs += board->decideType() == 10 ? 1 : 0;
    }
    EXPECT_EQ(bombs, 5);
    EXPECT_EQ(board->specialMade[0], 5);
}

TEST_F(GameLayerTest, DecideTypeTakesThreeDrawsBeforeAnyTest) {
    GameLayer* board = makeBoard(0);
    ASSERT_NE(board, nullptr);
    // With odds of 1 every draw is 0: the kinds come in order while their maximum allows.
    board->specialOdds = {1, 1, 1};
    board->specialMade = {0, 0, 0};
    const int expected[5] = {10, 20, 30, 0, 0};
    for (int want : expected) {
        engine::Random::seed(77);
        engine::Random::next();
        engine::Random::next();
        engine::Random::next();
        const std::uint32_t fourth = engine::Random::next();
        engine::Random::seed(77);
        EXPECT_EQ(board->decideType(), want);
        EXPECT_EQ(engine::Random::next(), fourth);
    }
    EXPECT_EQ(board->specialMade, (std::array<int, 3>{1, 1, 1}));
}

TEST_F(GameLayerTest, EveryTileTypeShowsItsPicture) {
    struct Look {
        int type;
        bool red;
        const char* firstFrame;
        bool animated;
    };
    const Look looks[] = {
        {0, false, "tile00_0.png", false},   {1, false, "tile01_0.png", false},
        {7, false, "tile07_0.png", false},   {10, false, "tile01_0.png", true},
        {20, false, "bomb0.png", true},      {20, true, "bomb_red0.png", true},
        {30, false, "lightning0.png", true}, {30, true, "lightning_red0.png", true},
    };
    GameLayer* normal = makeBoard(0);
    ASSERT_NE(normal, nullptr);
    // A second board held here (showing it would release the first).
    engine::Ref<GameLayer> red = GameLayer::createWithInt(0, {5, 6});
    ASSERT_TRUE(red);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.firstFrame);
        engine::Ref<TileSprite> tile = (look.red ? red.get() : normal)->makeTileSprite(look.type);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->getSpriteFrame(),
                  engine::SpriteFrameCache::shared().getSpriteFrameByName(look.firstFrame));
        EXPECT_EQ(tile->getNumberOfRunningActions(), look.animated ? 1u : 0u);
        EXPECT_EQ(tile->type, 0);
        EXPECT_EQ(tile->status, 0);
        EXPECT_EQ(tile->cellKey, 0);
    }
}

} // namespace
