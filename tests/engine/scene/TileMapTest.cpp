// Tile maps: layers, tiles and properties, a malformed map, and only visible tiles drawn.
#include "engine/scene/TileMap.h"

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/io/TmxFixtures.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::TileLayer;
using engine::TileMap;
using engine::Tmx;
using namespace tmxfixtures;

namespace {

// 3 columns x 2 rows of 16-point tiles; rows from the top.
const std::vector<std::uint32_t> kGround = {1, 0, 3, 0, 2, Tmx::kFlipHorizontal | Tmx::kFlipVertical | 2u};

class TileMapTest : public engine::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string body = inlineTileset() +
                           layerElement("collisionLayer", 3, 2, dataElement(kGround, 3, "gzip")) +
                           layerElement("coinLayer", 3, 2, dataElement({0, 0, 0, 4, 0, 0}, 3, "csv"));
        path_ = files_.write("stage_1.tmx", mapXml(3, 2, body));
        // The tileset picture, made in memory under the name the map resolves it to.
        engine::TextureCache::shared().add(
            (files_.path() / "tiles.png").generic_string(),
            engine::Texture::create(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 255)));
    }
    void TearDown() override {
        engine::TextureCache::shared().removeAll();
        EngineFixture::TearDown();
    }

    TempFolder files_{"tilemap"};
    std::string path_;
};

TEST_F(TileMapTest, LayersTilesAndProperties) {
    engine::Ref<TileMap> map = TileMap::create(path_);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), (engine::Size{3, 2}));
    EXPECT_EQ(map->getTileSize(), (engine::Size{16, 16}));
    EXPECT_EQ(map->getContentSize(), (engine::Size{48, 32}));
    EXPECT_EQ(map->layer("nothing"), nullptr);

    TileLayer* ground = map->layer("collisionLayer");
    TileLayer* coins = map->layer("coinLayer");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(ground->getTileGIDAt(0, 0), 1u);
    EXPECT_EQ(ground->getTileGIDAt(engine::Vec2{2, 0}), 3u);
    EXPECT_EQ(ground->getTileGIDAt(2, 1), 2u);
    EXPECT_EQ(ground->getTileFlagsAt(2, 1), Tmx::kFlipHorizontal | Tmx::kFlipVertical);
    EXPECT_EQ(ground->getTileGIDAt(3, 0), 0u);
    EXPECT_EQ(ground->getTileGIDAt(engine::Vec2{-5, 1e9f}), 0u);
    EXPECT_EQ(ground->getPositionAt(0, 0), (engine::Vec2{0, 16}));

    EXPECT_EQ(map->propertiesForGID(ground->getTileGIDAt(2, 0)).count("up_collision"), 1u);
    EXPECT_EQ(map->propertiesForGID(ground->getTileGIDAt(2, 1)).count("collision"), 1u);
    EXPECT_TRUE(map->propertiesForGID(ground->getTileGIDAt(0, 0)).empty());

    // Clearing a coin leaves the other layer alone; a cell outside is ignored.
    EXPECT_EQ(coins->getTileGIDAt(0, 1), 4u);
    coins->setTileGID(0, 0, 1);
    coins->setTileGID(3, 7, 7);
    EXPECT_EQ(coins->getTileGIDAt(0, 1), 0u);
    EXPECT_EQ(ground->getTileGIDAt(0, 1), 0u);
    EXPECT_EQ(ground->getTileGIDAt(2, 1), 2u);
}

TEST_F(TileMapTest, MalformedMapGivesNullAndNamesTheFile) {
    std::string bad =
        files_.write("broken.tmx", mapXml(3, 2, layerElement("g", 3, 2, dataElement({1, 2}, 3, "csv"))));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TileMap::create(bad));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.tmx"), std::string::npos) << err;
    EXPECT_NE(err.find("expected 6 tiles, found 2"), std::string::npos) << err;
    EXPECT_THROW(TileMap::createOrThrow(bad), engine::TmxError);
}

TEST_F(TileMapTest, DrawsOnlyVisibleTilesWithTheirFlips) {
    engine::Ref<TileMap> map = TileMap::create(path_);
    ASSERT_TRUE(map);
    TileLayer* ground = map->layer("collisionLayer");
    map->layer("coinLayer")->setVisible(false);
    ground->setTileGID(Tmx::kFlipDiagonal | 1u, 1, 0);
    engine::DrawList list;

    // Column 2 only: tile 3 at the top (cell x 32..48, y 16..32) and flipped tile 2 below it.
    ASSERT_EQ(ground->drawTiles(list, engine::Affine::identity(), 1.0f, engine::Rect(40, 0, 100, 100)), 2u);
    const auto& v = list.vertices();
    EXPECT_FLOAT_EQ(v[0].x, 32.0f);
    EXPECT_FLOAT_EQ(v[0].y, 16.0f);
    EXPECT_FLOAT_EQ(v[2].x, 48.0f);
    EXPECT_FLOAT_EQ(v[2].y, 32.0f);
    // Tile 3 is the picture's bottom-left quarter; its bottom-left corner is the source's.
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    // Tile 2 flipped both ways: the screen's bottom-left shows the source's top-right corner.
    EXPECT_FLOAT_EQ(v[4].u, 1.0f);
    EXPECT_FLOAT_EQ(v[4].v, 0.0f);
    EXPECT_FLOAT_EQ(v[6].u, 0.5f);
    EXPECT_FLOAT_EQ(v[6].v, 0.5f);

    // The diagonal flip swaps the axes: bottom-left shows the source's top-right, top-left stays.
    list.clear();
    ASSERT_EQ(ground->drawTiles(list, engine::Affine::identity(), 1.0f, engine::Rect(20, 20, 4, 4)), 1u);
    EXPECT_FLOAT_EQ(list.vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices()[0].v, 0.0f);
    EXPECT_FLOAT_EQ(list.vertices()[3].u, 0.0f);
    EXPECT_FLOAT_EQ(list.vertices()[3].v, 0.0f);

    // Through a frame: placed so that only its first column is on screen, the map draws that
    // column's one tile.
    map->setPosition(640.0f - 16.0f, 100.0f);
    runEmptyScene()->addChild(map);
    runFrames(1);
    const engine::DrawList& frame = engine::Director::instance().drawList();
    ASSERT_EQ(frame.vertices().size(), 4u);
    EXPECT_FLOAT_EQ(frame.vertices()[0].x, 624.0f);
    EXPECT_FLOAT_EQ(frame.vertices()[0].y, 116.0f);

    // Clearing that tile leaves nothing to draw.
    ground->setTileGID(0, 0, 0);
    runFrames(1);
    EXPECT_TRUE(engine::Director::instance().drawList().vertices().empty());
}

// A tileset that gives its columns but neither a tile count nor its picture's size cannot tell
// a GID past its last tile at load; drawing skips any tile whose place lies outside the picture,
// whatever the numbers (large margins and spacings once overflowed here).
TEST_F(TileMapTest, TilesOutsideThePictureAreNotDrawn) {
    const std::string set =
        R"(<tileset firstgid="1" name="open" tilewidth="16" tileheight="16" )"
        R"(margin="60000" spacing="60000" columns="2"><image source="tiles.png"/></tileset>)";
    for (std::uint32_t gid : {1u, 2u, 3u, 100000u, 0x1fffffffu}) {
        SCOPED_TRACE(gid);
        engine::Ref<TileMap> map = TileMap::create(files_.write(
            "open.tmx", mapXml(1, 1, set + layerElement("g", 1, 1, dataElement({gid}, 1, "csv")))));
        ASSERT_TRUE(map);
        engine::DrawList list;
        EXPECT_EQ(
            map->layer("g")->drawTiles(list, engine::Affine::identity(), 1.0f, engine::Rect(0, 0, 64, 64)),
            0u);
    }
    // The same tileset without the margins draws its first tiles.
    const std::string plain = R"(<tileset firstgid="1" name="open" tilewidth="16" tileheight="16" )"
                              R"(columns="2"><image source="tiles.png"/></tileset>)";
    engine::Ref<TileMap> map = TileMap::create(
        files_.write("plain.tmx", mapXml(1, 1, plain + layerElement("g", 1, 1, dataElement({4}, 1, "csv")))));
    ASSERT_TRUE(map);
    engine::DrawList list;
    EXPECT_EQ(map->layer("g")->drawTiles(list, engine::Affine::identity(), 1.0f, engine::Rect(0, 0, 64, 64)),
              1u);
}

} // namespace
