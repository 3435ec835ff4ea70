// The board's tile map: read like an ordered map of cell keys, keys off the board refused.
#include "puzzle/BoardTiles.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

engine::Ref<TileSprite> tile(int type) {
    engine::Ref<TileSprite> t = engine::makeRef<TileSprite>();
    t->type = type;
    return t;
}

TEST(BoardTilesTest, ReadsLikeAnOrderedMapOfCellKeys) {
    BoardTiles tiles;
    EXPECT_TRUE(tiles.empty());
    tiles[136] = tile(7);
    tiles[0] = tile(1);
    tiles[33] = tile(0);
    EXPECT_EQ(tiles.size(), 3u);
    std::vector<int> keys;
    for (const auto& [key, t] : tiles) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<int>{0, 33, 136}));
    EXPECT_EQ(tiles.find(33)->second->type, 0);
    EXPECT_EQ(tiles.find(34), tiles.end());
    EXPECT_EQ(tiles.at(136)->type, 7);
    EXPECT_EQ(tiles.at(17), nullptr);
    // Erasing gives the next tile in key order and drops the map's reference.
    engine::Ref<TileSprite> held = tiles[33];
    EXPECT_EQ(held->refCount(), 2);
    const auto next = tiles.erase(tiles.find(33));
    EXPECT_EQ(next->first, 136);
    EXPECT_EQ(held->refCount(), 1);
    EXPECT_EQ(tiles.erase(33), 0u);
    EXPECT_EQ(tiles.erase(0), 1u);
    EXPECT_EQ(tiles.size(), 1u);
    tiles.clear();
    EXPECT_EQ(tiles.begin(), tiles.end());
}

TEST(BoardTilesTest, KeysOutsideTheBoardAreNeverFoundAndRefusedForStoring) {
    BoardTiles tiles;
    for (int key : {-1, 137, 1000}) {
        EXPECT_EQ(tiles.find(key), tiles.end()) << key;
        EXPECT_EQ(tiles.at(key), nullptr) << key;
        EXPECT_THROW(tiles[key], std::out_of_range) << key;
    }
}

} // namespace
