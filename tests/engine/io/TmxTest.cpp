#include "engine/io/Tmx.h"

#include "tests/engine/io/TmxFixtures.h"

#include <gtest/gtest.h>

using engine::Tmx;
using engine::TmxError;
using namespace tmxfixtures;

namespace {

// 3 columns x 2 rows, rows from the top. The last tile is tile 2 flipped both ways.
const std::vector<std::uint32_t> kGids = {1, 0, 3, 0, 2, Tmx::kFlipHorizontal | Tmx::kFlipVertical | 2u};

class TmxTest : public ::testing::Test {
protected:
    TempFolder dir_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(TmxTest, ReadsEveryEncodingAndMasksFlipBits) {
    for (const char* how : {"csv", "base64", "zlib", "gzip", "xml"}) {
        SCOPED_TRACE(how);
        std::string path = dir_.write(
            std::string("map_") + how + ".tmx",
            mapXml(3, 2, inlineTileset() + layerElement("ground", 3, 2, dataElement(kGids, 3, how))));
        Tmx map = Tmx::load(path);
        EXPECT_EQ(map.width(), 3);
        EXPECT_EQ(map.height(), 2);
        EXPECT_EQ(map.tileWidth(), 16);
        const Tmx::Layer* ground = map.layer("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->gidAt(0, 0), 1u);
        EXPECT_EQ(ground->gidAt(2, 0), 3u);
        EXPECT_EQ(ground->gidAt(1, 1), 2u);
        EXPECT_EQ(ground->gidAt(2, 1), 2u);
        EXPECT_EQ(ground->rawAt(2, 1), kGids[5]);
        EXPECT_EQ(ground->gidAt(3, 0), 0u);
        EXPECT_EQ(ground->gidAt(0, -1), 0u);
    }
}

TEST_F(TmxTest, InlineAndExternalTilesetsGivePropertiesByGid) {
    // The external tileset lies in a sub-folder and names its picture relative to itself.
    dir_.write("sets/coins.tsx", R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="coins" tilewidth="16" tileheight="16" tilecount="2" columns="2">
 <image source="../pics/coins.png" width="32" height="16"/>
 <tile id="0"><properties><property name="coin" value="1"/></properties></tile>
 <tile id="1"><properties><property name="coin" value="5"/><property name="note">two
lines</property></properties></tile>
</tileset>)");
    std::string body = inlineTileset() + R"(<tileset firstgid="5" source="sets/coins.tsx"/>)" +
                       layerElement("coinLayer", 2, 1, dataElement({5, 6}, 2, "csv"));
    Tmx map = Tmx::load(dir_.write("maps.tmx", mapXml(2, 1, body)));

    ASSERT_EQ(map.tilesets().size(), 2u);
    EXPECT_EQ(map.tilesets()[0].image, (dir_.path() / "tiles.png").generic_string());
    EXPECT_EQ(map.tilesets()[1].image, (dir_.path() / "pics/coins.png").generic_string());
    EXPECT_EQ(map.tilesets()[1].firstGid, 5u);
    EXPECT_EQ(map.tilesets()[1].columns, 2);

    EXPECT_EQ(map.propertiesForGid(2), (Tmx::Properties{{"collision", "true"}}));
    EXPECT_EQ(map.propertiesForGid(3).count("up_collision"), 1u);
    EXPECT_TRUE(map.propertiesForGid(1).empty());
    EXPECT_EQ(map.propertiesForGid(5), (Tmx::Properties{{"coin", "1"}}));
    EXPECT_EQ(map.propertiesForGid(6).at("coin"), "5");
    EXPECT_EQ(map.propertiesForGid(6).at("note"), "two\nlines");
    // Flip bits do not hide a tile's properties; 0 and GIDs past every tileset have none.
    EXPECT_EQ(map.propertiesForGid(Tmx::kFlipHorizontal | 6u).at("coin"), "5");
    EXPECT_TRUE(map.propertiesForGid(0).empty());
    EXPECT_TRUE(map.propertiesForGid(7).empty());
    EXPECT_EQ(map.tilesetFor(4)->name, "ground");
}

TEST_F(TmxTest, MissingLayerIsNull) {
    Tmx map = Tmx::load(dir_.write(
        "m.tmx", mapXml(3, 2, inlineTileset() + layerElement("ground", 3, 2, dataElement(kGids, 3, "csv")))));
    EXPECT_EQ(map.layer("coinLayer"), nullptr);
}

TEST_F(TmxTest, MalformedMapsNameTheFileAndTheFault) {
    const std::string good =
        mapXml(3, 2, inlineTileset() + layerElement("ground", 3, 2, dataElement(kGids, 3, "zlib")));
    std::string zlibData = dataElement(kGids, 3, "zlib");
    // Cut the compressed stream short but keep whole base64 quads.
    std::string shortZlib = zlibData;
    size_t start = shortZlib.find('>') + 1;
    size_t end = shortZlib.find("</data>");
    shortZlib.erase(start + ((end - start) / 2 / 4) * 4, end - start - ((end - start) / 2 / 4) * 4);

    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"truncated.tmx", good.substr(0, good.size() / 2), "truncated"},
        {"short_csv.tmx",
         mapXml(3, 2, inlineTileset() + layerElement("ground", 3, 2, dataElement({1, 2, 3}, 3, "csv"))),
         "expected 6 tiles, found 3"},
        {"short_zlib.tmx", mapXml(3, 2, inlineTileset() + layerElement("ground", 3, 2, shortZlib)),
         "truncated zlib"},
        {"no_width.tmx",
         "<map orientation=\"orthogonal\" height=\"2\" tilewidth=\"16\" tileheight=\"16\"></map>",
         "no attribute 'width'"},
        {"bad_csv.tmx", mapXml(3, 2, layerElement("g", 3, 2, "<data encoding=\"csv\">1,2,x,4,5,6</data>")),
         "bad CSV value"},
        {"encoding.tmx", mapXml(3, 2, layerElement("g", 3, 2, "<data encoding=\"hex\">00</data>")),
         "unknown encoding 'hex'"},
        {"zstd.tmx",
         mapXml(3, 2, layerElement("g", 3, 2, "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>")),
         "unknown compression 'zstd'"},
        {"iso.tmx",
         "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>",
         "not supported"},
        {"no_tsx.tmx", mapXml(3, 2, "<tileset firstgid=\"1\" source=\"gone.tsx\"/>"), "'gone.tsx' not found"},
        {"no_firstgid.tmx", mapXml(3, 2, "<tileset name=\"a\" tilewidth=\"16\" tileheight=\"16\"/>"),
         "no attribute 'firstgid'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir_.write(c.name, c.text);
        try {
            Tmx::load(path);
            ADD_FAILURE() << "no error";
        } catch (const TmxError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.name), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
    }
    EXPECT_THROW(Tmx::load((dir_.path() / "absent.tmx").string()), TmxError);
}

} // namespace
