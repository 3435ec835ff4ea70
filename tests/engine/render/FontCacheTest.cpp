// The font cache's prefetch: fonts opened ahead draw as fonts opened on demand, with or without
// waiting for the worker; a font that cannot be had is reported when asked for; clear() stops it.
#include "engine/render/FontCache.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"
#include "tests/support/GameData.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFont = FontCache::kSystemFontName;
// Latin, digits and kana: glyphs of both of the font's halves, and kerning pairs.
constexpr const char* kLine = "Start AVA 1,234 スタート";
// Plain, outlined, underlined, and a second plain size.
const std::vector<FontStyle> kStyles = {{26, 0, false}, {26, 2, false}, {30, 0, true}, {52, 0, false}};

// A line drawn with `font`: its size and its pixels.
std::vector<std::uint8_t> drawn(TTF_Font* font) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, kLine, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> pixels{static_cast<std::uint8_t>(surface->w), static_cast<std::uint8_t>(surface->h)};
    const auto* rows = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        pixels.insert(pixels.end(), row, row + static_cast<std::ptrdiff_t>(surface->w) * 4);
    }
    SDL_FreeSurface(surface);
    return pixels;
}

TTF_Font* ask(const FontStyle& style) {
    return FontCache::shared().font(kFont, style.pixelSize, style.outline, style.underline);
}

class FontCacheTest : public test::GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        FontCache::shared().clear();
        DataFaults::clear();
    }
    void TearDown() override {
        FontCache::shared().clear();
        DataFaults::clear();
    }
    // Each style drawn with a font opened on demand, in a cache of its own.
    static std::vector<std::vector<std::uint8_t>> onDemand() {
        std::vector<std::vector<std::uint8_t>> lines;
        for (const FontStyle& style : kStyles) {
            TTF_Font* font = ask(style);
            EXPECT_NE(font, nullptr);
            lines.push_back(font != nullptr ? drawn(font) : std::vector<std::uint8_t>{});
        }
        EXPECT_EQ(FontCache::shared().prefetchedTaken(), 0);
        FontCache::shared().clear();
        return lines;
    }
};

TEST_F(FontCacheTest, PrefetchedFontsDrawAsFontsOpenedOnDemand) {
    const std::vector<std::vector<std::uint8_t>> expected = onDemand();
    FontCache& cache = FontCache::shared();
    cache.prefetch(kFont, kStyles);
    cache.finishPrefetches();
    for (std::size_t i = 0; i < kStyles.size(); ++i) {
        SCOPED_TRACE(i);
        TTF_Font* font = ask(kStyles[i]);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(drawn(font), expected[i]);
        EXPECT_NE(cache.bytesOf(font), nullptr) << "the glyph tables read the bytes it was opened from";
        EXPECT_EQ(ask(kStyles[i]), font) << "taken once, then cached";
    }
    EXPECT_EQ(cache.prefetchedTaken(), static_cast<int>(kStyles.size())) << "every one came from the worker";
    EXPECT_EQ(cache.openStyles(kFont).size(), kStyles.size());
    EXPECT_TRUE(DataFaults::all().empty());
}

// The startup's dialogs draw text on the main thread while the worker opens the title's fonts: a
// font asked for meanwhile is the worker's, waited for, or opened on the main thread, never both.
TEST_F(FontCacheTest, FontsAskedWhileThePrefetchRunsDrawTheSame) {
    const std::vector<std::vector<std::uint8_t>> expected = onDemand();
    FontCache& cache = FontCache::shared();
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Only some of the styles ahead (the others are opened on this thread from the bytes the
        // worker reads), asked for from the end of the worker's list or from its start.
        std::vector<FontStyle> ahead(kStyles.begin(), kStyles.begin() + 1 + round % 3);
        cache.prefetch(kFont, ahead);
        for (std::size_t n = 0; n < kStyles.size(); ++n) {
            const std::size_t i = round % 2 == 0 ? n : kStyles.size() - 1 - n;
            TTF_Font* font = ask(kStyles[i]);
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(drawn(font), expected[i]) << "style " << i;
        }
        EXPECT_LE(cache.prefetchedTaken(), static_cast<int>(ahead.size()));
        EXPECT_EQ(cache.openStyles(kFont).size(), kStyles.size()) << "each style opened once";
        cache.clear();
    }
    EXPECT_TRUE(DataFaults::all().empty());
}

TEST_F(FontCacheTest, ClearWhileAPrefetchRunsStopsItAndTheCacheGoesOn) {
    const std::vector<std::vector<std::uint8_t>> expected = onDemand();
    FontCache& cache = FontCache::shared();
    std::vector<FontStyle> many;
    for (int size = 10; size < 70; ++size) {
        many.push_back({size, 0, false});
    }
    for (int round = 0; round < 4; ++round) {
        cache.prefetch(kFont, many);
        if (round % 2 == 1) {
            // Cleared while the worker may be opening the font asked for here.
            ASSERT_NE(cache.font(kFont, 11), nullptr);
        }
        cache.clear();
        EXPECT_TRUE(cache.openStyles(kFont).empty());
        EXPECT_EQ(cache.prefetchedTaken(), 0);
    }
    TTF_Font* font = ask(kStyles[0]);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(drawn(font), expected[0]);
    EXPECT_EQ(cache.prefetchedTaken(), 0);
}

// The game data without its font, or with a file in its place that is no font.
class FontCacheFaultTest : public FontCacheTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FontCacheTest::SetUp();
        saved_ = Resources::searchPaths();
        data_ = fs::temp_directory_path() / ("font-cache-test-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_ / fs::path(FontCache::kDataFontName).parent_path());
        if (GetParam()) {
            std::ofstream(data_ / FontCache::kDataFontName) << "not a font\n";
        }
        Resources::clearSearchPaths();
        ASSERT_TRUE(Resources::addSearchPath(data_.string()));
    }
    void TearDown() override {
        FontCacheTest::TearDown();
        Resources::clearSearchPaths();
        for (const std::string& place : saved_) {
            Resources::addSearchPath(place);
        }
        fs::remove_all(data_);
    }
    static std::vector<std::string> faultLines() {
        std::vector<std::string> lines;
        for (const DataFaults::Fault& fault : DataFaults::all()) {
            lines.push_back(fault.file + ": " + fault.line);
        }
        return lines;
    }
    std::vector<std::string> saved_;
    fs::path data_;
};

TEST_P(FontCacheFaultTest, AFontAskedAheadIsReportedOnceWhenTheGameAsksForIt) {
    FontCache& cache = FontCache::shared();
    EXPECT_EQ(ask(kStyles[0]), nullptr);
    const std::vector<std::string> onDemand = faultLines();
    ASSERT_EQ(onDemand.size(), 1u);
    cache.clear();
    DataFaults::clear();

    cache.prefetch(kFont, kStyles);
    cache.finishPrefetches();
    EXPECT_TRUE(DataFaults::all().empty()) << "nothing is reported before the game asks";
    for (const FontStyle& style : kStyles) {
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(ask(style), nullptr);
            EXPECT_EQ(faultLines(), onDemand) << "as soon as the game asks, once";
        }
    }
    EXPECT_EQ(cache.prefetchedTaken(), 0);
}

INSTANTIATE_TEST_SUITE_P(MissingOrBroken, FontCacheFaultTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Broken" : "Missing";
                         });

} // namespace
} // namespace engine
