// The TMX reader: every encoding, tilesets and properties, malformed and hostile maps refused by name.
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

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// A tileset whose attributes can be set one at a time, for the hostile cases below.
std::string tileset(const std::string& attributes,
                    const std::string& image = R"(<image source="tiles.png" width="32" height="32"/>)") {
    return R"(<tileset firstgid="1" name="ground" tilewidth="16" tileheight="16" )" + attributes + ">" +
           image + "</tileset>";
}

// Each reproducer of a fault a hostile or broken map could cause is refused with one line that
// names the map and what is wrong (and, for a limit, the limit).
TEST_F(TmxTest, HostileMapsAreRefusedByName) {
    const std::string csv6 = dataElement({1, 1, 1, 1, 1, 1}, 3, "csv");
    const std::string longZlib = dataElement(std::vector<std::uint32_t>(7, 1), 3, "zlib");
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"wide_tiles.tmx",
         mapXml(
             3, 2,
             R"(<tileset firstgid="1" name="t" tilewidth="2147483647" tileheight="16"><image source="tiles.png" width="32" height="32"/></tileset>)" +
                 layerElement("g", 3, 2, csv6)),
         "'tilewidth' of <tileset> is 2147483647, above the limit of 65536"},
        {"margin.tmx", mapXml(3, 2, tileset(R"(margin="2147483600")") + layerElement("g", 3, 2, csv6)),
         "'margin' of <tileset> is 2147483600, above the limit"},
        {"spacing.tmx", mapXml(3, 2, tileset(R"(spacing="2147483600")") + layerElement("g", 3, 2, csv6)),
         "'spacing' of <tileset> is 2147483600, above the limit"},
        {"gid_past_tileset.tmx",
         mapXml(3, 2, tileset("") + layerElement("g", 3, 2, dataElement({1, 1, 1, 1, 1, 100000}, 3, "csv"))),
         "layer 'g': tile GID 100000 at column 2, row 1 is in none of the map's tilesets"},
        {"gid_no_tileset.tmx", mapXml(3, 2, layerElement("g", 3, 2, csv6)),
         "tile GID 1 at column 0, row 0 is in none of the map's tilesets"},
        {"gid_wraps.tmx",
         mapXml(3, 2,
                inlineTileset() +
                    layerElement("g", 3, 2,
                                 "<data><tile gid=\"1\"/><tile gid=\"4294967298\"/><tile/><tile/>"
                                 "<tile/><tile/></data>")),
         "bad tile gid \"4294967298\""},
        {"long_zlib.tmx", mapXml(3, 2, inlineTileset() + layerElement("g", 3, 2, longZlib)),
         "layer 'g': zlib data longer than the 6 tiles declared"},
        {"too_many_cells.tmx",
         mapXml(4096, 4096,
                inlineTileset() + layerElement("a", 4096, 4096, csv6) + layerElement("b", 4096, 4096, csv6)),
         "layer 'b' brings the map to more than 16777216 cells (67108864 bytes of layer data)"},
        {"huge_map.tmx", mapXml(100000, 100000, ""),
         "map of 100000 x 100000 tiles is above the limit of 16777216 cells"},
        {"absolute_tsx.tmx", mapXml(3, 2, R"(<tileset firstgid="1" source="/etc/passwd"/>)"),
         "tileset path '/etc/passwd' is absolute"},
        {"climbing_tsx.tmx", mapXml(3, 2, R"(<tileset firstgid="1" source="../../../../etc/passwd"/>)"),
         "tileset path '../../../../etc/passwd' climbs out of the data folder"},
        {"climbing_image.tmx",
         mapXml(3, 2, tileset("", R"(<image source="../secret.png" width="32" height="32"/>)")),
         "picture path '../secret.png' climbs out of the data folder"},
        {"collection.tmx",
         mapXml(
             3, 2,
             R"(<tileset firstgid="1" name="props" tilewidth="16" tileheight="16" tilecount="1"><tile id="0"><image source="tree.png" width="16" height="16"/></tile></tileset>)"),
         "tileset 'props' is an image collection (a picture per tile), which is not supported"},
        {"deep_groups.tmx", mapXml(3, 2, repeated("<group>", 40) + repeated("</group>", 40)),
         "layer groups nested deeper than 32 levels"},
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
}

// The limits leave room for any real stage: a 1,000 x 1,000 map of two layers loads, and layers
// inside groups are read in file order with the group's visibility and opacity.
TEST_F(TmxTest, BigMapsAndGroupedLayersLoad) {
    const std::vector<std::uint32_t> full(1000 * 1000, 2);
    std::string big =
        mapXml(1000, 1000,
               inlineTileset() + layerElement("back", 1000, 1000, dataElement(full, 1000, "zlib")) +
                   layerElement("front", 1000, 1000, dataElement(full, 1000, "gzip")));
    Tmx map = Tmx::load(dir_.write("big.tmx", big));
    ASSERT_EQ(map.layers().size(), 2u);
    EXPECT_EQ(map.layer("front")->gidAt(999, 999), 2u);

    const std::string csv6 = dataElement({1, 0, 0, 0, 0, 3}, 3, "csv");
    std::string grouped =
        mapXml(3, 2,
               inlineTileset() + layerElement("first", 3, 2, csv6) +
                   R"(<group name="g" opacity="0.5"><group name="inner" visible="0">)" +
                   layerElement("hidden", 3, 2, csv6) + "</group>" + layerElement("half", 3, 2, csv6) +
                   "</group>" + layerElement("last", 3, 2, csv6));
    Tmx withGroups = Tmx::load(dir_.write("grouped.tmx", grouped));
    ASSERT_EQ(withGroups.layers().size(), 4u);
    const char* order[] = {"first", "hidden", "half", "last"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(withGroups.layers()[i].name, order[i]);
    }
    EXPECT_FALSE(withGroups.layer("hidden")->visible);
    EXPECT_FLOAT_EQ(withGroups.layer("hidden")->opacity, 0.5f);
    EXPECT_TRUE(withGroups.layer("half")->visible);
    EXPECT_FLOAT_EQ(withGroups.layer("half")->opacity, 0.5f);
    EXPECT_EQ(withGroups.layer("half")->gidAt(2, 1), 3u);
    EXPECT_FLOAT_EQ(withGroups.layer("last")->opacity, 1.0f);
}

} // namespace
