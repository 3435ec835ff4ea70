// Glyph tables: learnt pair sums match the font, kerning, shaping left to the font, shared files.
#include "engine/render/GlyphTable.h"
#include "engine/io/Resources.h"
#include "engine/render/FontCache.h"
#include "tests/support/GameData.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Measured {
    int w = 0;
    int h = 0;
    bool operator==(const Measured&) const = default;
};

Measured byTable(GlyphTable& table, const std::string& line) {
    Measured m;
    table.size(line, m.w, m.h);
    return m;
}

Measured byFont(TTF_Font* font, const std::string& line) {
    Measured m;
    TTF_SizeUTF8(font, line.c_str(), &m.w, &m.h);
    return m;
}

class GlyphTableTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::addGameData());
        font = FontCache::shared().font(FontCache::kSystemFontName, GetParam());
        ASSERT_NE(font, nullptr);
        table = FontCache::shared().glyphTable(font);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->usable()) << "the system font should be one the table can sum";
    }
    // Measures enough lines that the table is open, whatever ran before in this process.
    void warmUp() {
        for (int i = 0; i < GlyphTable::kMeasuresBeforeTable; ++i) {
            byTable(*table, "warm " + std::to_string(i));
        }
        const long long hits = table->tableHits();
        byTable(*table, "warm 1");
        ASSERT_EQ(table->tableHits(), hits + 1) << "the table should be open and know this line";
    }
    TTF_Font* font = nullptr;
    GlyphTable* table = nullptr;
};

// Every pair of the characters in `alphabet`, each next to each, in a few lines.
std::vector<std::string> everyPair(const std::vector<std::string>& alphabet) {
    std::vector<std::string> lines;
    for (const std::string& a : alphabet) {
        std::string line;
        for (const std::string& b : alphabet) {
            line += a + b;
        }
        lines.push_back(line);
    }
    return lines;
}

// Lines made only of pairs the table has learnt are summed from the table, never shaped, and
// come out as SDL_ttf measures them: Latin with its kerning, Japanese, and the two mixed.
TEST_P(GlyphTableTest, SumsOfLearntPairsAreTheFontsOwnSizes) {
    warmUp();
    std::vector<std::string> alphabet;
    for (char c = 0x20; c <= 0x7E; ++c) {
        alphabet.emplace_back(1, c);
    }
    for (const char* c :
         {"ス", "コ", "ア", "最", "大", "ン", "ボ", "数", "取", "得", "イ", "×", "（", "）", "：", "ー"}) {
        alphabet.emplace_back(c);
    }
    for (const std::string& line : everyPair(alphabet)) {
        EXPECT_EQ(byTable(*table, line), byFont(font, line)) << line;
    }
    ASSERT_TRUE(table->usable());

    std::mt19937 random(12);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 24);
    std::vector<std::string> lines = {"AVATAR To Wa",
                                      "Score: 399,500",
                                      "Max Combo: 5",
                                      "Coins(×2): 1,234",
                                      "スコア: 399,500",
                                      "最大コンボ数: 5",
                                      "取得コイン数(×3): 12",
                                      " ",
                                      "  A  "};
    for (int i = 0; i < 400; ++i) {
        std::string line;
        for (int n = length(random); n > 0; --n) {
            line += alphabet[pick(random)];
        }
        lines.push_back(line);
    }
    const long long shapedBefore = table->fontMeasures();
    for (const std::string& line : lines) {
        EXPECT_EQ(byTable(*table, line), byFont(font, line)) << line;
    }
    EXPECT_EQ(table->fontMeasures(), shapedBefore) << "a line of learnt pairs went to SDL_ttf";
    EXPECT_TRUE(table->usable());
}

// The font kerns (so the sums above had kerning to get right): a line of kerned pairs is
// narrower than its glyphs' advances laid end to end.
TEST_P(GlyphTableTest, TheSystemFontKernsLatinPairs) {
    const std::string line = "AVAVAVAVAV";
    int advances = 0;
    for (char c : line) {
        int advance = 0;
        ASSERT_EQ(
            TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance),
            0);
        advances += advance;
    }
    EXPECT_LT(byFont(font, line).w, advances);
}

// Characters that do not shape alone (a combining accent, an emoji, a fraction slash, a soft
// hyphen) are measured by SDL_ttf, and the table stays in use.
TEST_P(GlyphTableTest, LinesThatShapeMoreThanPairsGoToTheFont) {
    warmUp();
    for (const std::string line : {"e\xCC\x81t\xC3\xA9",
                                   "1\xE2\x81\x84"
                                   "2",
                                   "co\xC2\xAD"
                                   "op",
                                   "\xF0\x9F\x98\x80!"}) {
        const long long before = table->fontMeasures();
        EXPECT_EQ(byTable(*table, line), byFont(font, line)) << line;
        EXPECT_EQ(byTable(*table, line), byFont(font, line)) << line;
        EXPECT_EQ(table->fontMeasures(), before + 2) << line;
    }
    EXPECT_TRUE(table->usable());
}

// A font measured only a few times (the text of a screen built once) is measured by SDL_ttf and
// never opens a table of its own.
using GlyphTableOpening = test::GameDataTest;

TEST_F(GlyphTableOpening, AFontMeasuredOnlyAFewTimesHasNoTableOpen) {
    TTF_Font* font = FontCache::shared().font(FontCache::kSystemFontName, 33);
    ASSERT_NE(font, nullptr);
    GlyphTable* table = FontCache::shared().glyphTable(font);
    for (int i = 1; i < GlyphTable::kMeasuresBeforeTable; ++i) {
        EXPECT_EQ(byTable(*table, "Score: 1"), byFont(font, "Score: 1"));
    }
    EXPECT_EQ(table->tableHits(), 0);
    EXPECT_EQ(table->fontMeasures(), GlyphTable::kMeasuresBeforeTable - 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(byTable(*table, "Score: 1"), byFont(font, "Score: 1"));
    }
    EXPECT_EQ(table->tableHits(), 1) << "measured often, the font opens its table and learns the line";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlyphTableTest, ::testing::Values(20, 26, 40),
                         [](const ::testing::TestParamInfo<int>& size) {
                             return "Size" + std::to_string(size.param);
                         });

// Every size measured with the game's font reads the one copy of the file read from the game
// data: a copy for each size would hold megabytes more.
using GlyphTableFile = test::GameDataTest;

TEST_F(GlyphTableFile, SizesOfOneFontShareOneCopyOfTheFile) {
    const std::optional<std::vector<std::uint8_t>> file = Resources::readBytes(FontCache::kDataFontName);
    ASSERT_TRUE(file.has_value());
    std::set<const std::vector<std::uint8_t>*> copies;
    for (int size : {21, 33, 45}) {
        TTF_Font* font = FontCache::shared().font(FontCache::kSystemFontName, size);
        ASSERT_NE(font, nullptr);
        const FontBytes bytes = FontCache::shared().bytesOf(font);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(*bytes, *file);
        copies.insert(bytes.get());
        GlyphTable* table = FontCache::shared().glyphTable(font);
        ASSERT_NE(table, nullptr);
        // Measured often enough to open its face, from those bytes.
        for (int i = 0; i <= GlyphTable::kMeasuresBeforeTable; ++i) {
            byTable(*table, "Score: 1");
        }
        EXPECT_TRUE(table->usable());
        EXPECT_GT(table->tableHits(), 0);
    }
    EXPECT_EQ(copies.size(), 1u);
}

} // namespace
} // namespace engine
