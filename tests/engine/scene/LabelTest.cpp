// Labels: sizes from the real font, huge texts, bad bytes, wrapping, outline, box and underline.
#include "engine/scene/Label.h"
#include "engine/base/Utf8.h"
#include "engine/render/FontCache.h"
#include "tests/support/ChildPeak.h"
#include "tests/support/GameData.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using LabelTest = test::GameDataTest;

constexpr std::string_view kFont = FontCache::kSystemFontName;

Ref<Label> label(std::string_view text, float size = 32.0f) {
    return Label::create(text, kFont, size);
}

// Rows and columns of the label's texture that hold any visible pixel.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
};
Ink inkOf(Label& l) {
    Ink ink;
    Texture* t = l.texture();
    if (!t) {
        return ink;
    }
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            if (t->pixelAt(x, y).a > 64) {
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
                ink.left = ink.left < 0 || x < ink.left ? x : ink.left;
                ink.right = x > ink.right ? x : ink.right;
            }
        }
    }
    return ink;
}

// A text of a megabyte, in one line, wrapped narrow or wide, is cut to what a label lays out and
// drawn within a picture's limits, in a process whose memory stays small; a text short of the
// limit keeps every character.
TEST_F(LabelTest, AHugeTextIsCutAndDrawnWithinItsMemory) {
    const std::string huge(1 << 20, 'W');
    const std::string spaced = [] {
        std::string words;
        while (words.size() < (1 << 20)) {
            words += "coin cascade ";
        }
        return words;
    }();
    const struct {
        const char* name;
        const std::string& text;
        float wrap;
    } cases[] = {{"one line", huge, 0.0f}, {"narrow", huge, 40.0f}, {"words", spaced, 500.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ChildRun run = testsupport::inChild([&] {
            Ref<Label> l = label(c.text);
            l->setMaxLineWidth(c.wrap);
            std::size_t bytes = 0;
            for (const std::string& line : l->lines()) {
                bytes += line.size();
            }
            Texture* t = l->texture();
            std::fprintf(stderr, "%zu %d", bytes,
                         t != nullptr && t->width() <= TextLayout::kMaxSide && t->height() <= TextLayout::kMaxSide ? 1 : 0);
        });
        ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
        const std::size_t laidOut = std::stoul(run.stderrText);
        EXPECT_LE(laidOut, TextLayout::kMaxBytes);
        EXPECT_GT(laidOut, TextLayout::kMaxBytes / 2);
        EXPECT_EQ(run.stderrText.substr(run.stderrText.find(' ')), " 1");
        EXPECT_LT(run.peakKiB, testsupport::kPeakLimitKiB);
    }
    const std::string under(TextLayout::kMaxBytes - 1, 'i');
    Ref<Label> l = label(under + "\xE3\x82\xB9"); // a three-byte character across the limit
    ASSERT_EQ(l->lines().size(), 1u);
    EXPECT_EQ(l->lines()[0], under);
}

TEST_F(LabelTest, SystemFontIsInstalledAndCoversLatinAndJapanese) {
    ASSERT_FALSE(FontCache::resolve(kFont).empty());
    // A font without the glyphs draws the same box for every character, so distinct characters
    // giving distinct pictures shows both scripts are really covered.
    for (auto [first, second] : {std::pair{"A", "B"}, std::pair{"ス", "コ"}}) {
        Ref<Label> a = label(first, 40.0f);
        Ref<Label> b = label(second, 40.0f);
        ASSERT_NE(a->texture(), nullptr) << first;
        ASSERT_NE(b->texture(), nullptr) << second;
        EXPECT_NE(a->texture()->pixels(), b->texture()->pixels()) << first << " and " << second;
    }
}

TEST_F(LabelTest, SizeComesFromTheFontAndGrowsWithTextAndFontSize) {
    Ref<Label> shortText = label("SCORE");
    Ref<Label> longText = label("SCORE: 1,234,567");
    Ref<Label> bigger = label("SCORE", 64.0f);
    EXPECT_GT(shortText->getContentSize().width, 40.0f);
    EXPECT_GT(shortText->getContentSize().height, 30.0f);
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width * 2.0f);
    EXPECT_EQ(longText->getContentSize().height, shortText->getContentSize().height);
    EXPECT_GT(bigger->getContentSize().height, shortText->getContentSize().height * 1.8f);
    EXPECT_EQ(shortText->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The texture is exactly the content size, so one point shows one pixel at design scale.
    EXPECT_EQ(shortText->texture()->size(), shortText->getContentSize());
}

// Bad bytes in a text are shown as U+FFFD and wrapping never splits a character: every line is
// well-formed and together they hold the whole (cleaned) text.
TEST_F(LabelTest, BadBytesWrapAsReplacementCharacters) {
    const std::string text = "\xE3\x81\x82\xE3\x81\x82\x80\xE3\x81\x82\xE3\x81\xE3\x81\x82\xE3\x81\x82";
    Ref<Label> l = label(text);
    l->setMaxLineWidth(70.0f);
    ASSERT_GT(l->lines().size(), 1u);
    std::string joined;
    for (const std::string& line : l->lines()) {
        EXPECT_EQ(utf8::sanitized(line), line);
        joined += line;
    }
    EXPECT_EQ(joined, utf8::sanitized(text));
    EXPECT_NE(joined.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST_F(LabelTest, LineBreaksAndWrappingAddLines) {
    Ref<Label> one = label("coins and more coins");
    Ref<Label> broken = label("coins\nand more coins");
    ASSERT_EQ(broken->lines(), (std::vector<std::string>{"coins", "and more coins"}));
    EXPECT_EQ(broken->getContentSize().height, one->getContentSize().height * 2.0f);

    Ref<Label> wrapped = label("coins and more coins");
    wrapped->setMaxLineWidth(150.0f);
    EXPECT_GT(wrapped->lines().size(), 1u);
    EXPECT_LE(wrapped->getContentSize().width, 150.0f);
    EXPECT_GT(wrapped->getContentSize().height, one->getContentSize().height);
    // Words stay whole.
    for (const std::string& line : wrapped->lines()) {
        EXPECT_TRUE(line == "coins" || line == "and more" || line == "coins and" || line == "more coins" ||
                    line == "and" || line == "more")
            << line;
    }

    // Japanese has no spaces: it breaks between characters, and nothing is lost.
    const std::string japanese = "使いたいアイテムをタッチして下さい";
    Ref<Label> ja = label(japanese);
    ja->setMaxLineWidth(200.0f);
    EXPECT_GT(ja->lines().size(), 1u);
    EXPECT_LE(ja->getContentSize().width, 200.0f);
    std::string joined;
    for (const std::string& line : ja->lines()) {
        joined += line;
    }
    EXPECT_EQ(joined, japanese);
}

TEST_F(LabelTest, OutlineGrowsTheSizeByTwiceItsWidthAndIsBlack) {
    Ref<Label> plain = label("+ 120", 36.0f);
    Ref<Label> outlined = label("+ 120", 36.0f);
    outlined->enableOutline(6);
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 12.0f);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 12.0f);

    // The glyphs are white (tinted when drawn) and the rim round them is black.
    Texture* t = outlined->texture();
    bool black = false;
    bool white = false;
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            Color4 p = t->pixelAt(x, y);
            black = black || (p.a == 255 && p.r < 20);
            white = white || (p.a == 255 && p.r > 235);
        }
    }
    EXPECT_TRUE(black);
    EXPECT_TRUE(white);
}

TEST_F(LabelTest, TextureIsMadeAgainOnlyWhenTextOrStyleChanges) {
    Ref<Label> l = label("50");
    l->texture();
    EXPECT_EQ(l->renderCount(), 1);
    l->texture();
    l->setString("50");
    l->setSystemFontSize(32.0f);
    l->setColor({255, 0, 0});
    l->setOpacity(100);
    l->texture();
    EXPECT_EQ(l->renderCount(), 1);

    l->setString("49");
    EXPECT_EQ(l->renderCount(), 1); // measured now, drawn on demand
    l->texture();
    EXPECT_EQ(l->renderCount(), 2);
    l->enableOutline(2);
    l->enableUnderline();
    l->texture();
    EXPECT_EQ(l->renderCount(), 3);
}

TEST_F(LabelTest, BoxCentresTextVerticallyAndAlignsItHorizontally) {
    Ref<Label> l =
        Label::create("OK", kFont, 32.0f, {300.0f, 200.0f}, TextHAlignment::Center, TextVAlignment::Center);
    EXPECT_EQ(l->getContentSize(), Size(300.0f, 200.0f));
    Ink centred = inkOf(*l);
    ASSERT_GE(centred.top, 0);
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 100.0, 12.0);
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 150.0, 3.0);

    l->setAlignment(TextHAlignment::Right, TextVAlignment::Top);
    Ink topRight = inkOf(*l);
    EXPECT_LT(topRight.top, 15);
    EXPECT_GT(topRight.right, 290);

    l->setHorizontalAlignment(TextHAlignment::Left);
    EXPECT_LT(inkOf(*l).left, 10);
}

TEST_F(LabelTest, UnderlineDrawsALineUnderTheText) {
    Ref<Label> plain = label("privacy", 24.0f);
    Ref<Label> underlined = label("privacy", 24.0f);
    underlined->enableUnderline();
    // The underline runs under the whole word, so it inks a row across nearly the full width.
    auto widestRun = [](Label& l) {
        Texture* t = l.texture();
        int best = 0;
        for (int y = 0; y < t->height(); ++y) {
            int run = 0;
            for (int x = 0; x < t->width(); ++x) {
                run += t->pixelAt(x, y).a > 128 ? 1 : 0;
            }
            best = std::max(best, run);
        }
        return best;
    };
    EXPECT_GT(widestRun(*underlined), static_cast<int>(underlined->getContentSize().width * 0.9f));
    EXPECT_LT(widestRun(*plain), static_cast<int>(plain->getContentSize().width * 0.6f));
}

TEST_F(LabelTest, EmptyTextHasNoSizeAndDrawsNothing) {
    Ref<Label> l = label("");
    EXPECT_EQ(l->getContentSize(), Size(0.0f, 0.0f));
    EXPECT_EQ(l->texture(), nullptr);
    l->setString("1");
    EXPECT_GT(l->getContentSize().width, 0.0f);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST_F(LabelTest, LastLineIsTallEnoughForItsDescenders) {
    // At 26 points this font renders a line taller than its line skip; the block must hold the
    // whole last line, or the descenders of "g", "j", "p", "q" and "y" are cut off.
    TTF_Font* font = FontCache::shared().font(kFont, 26, 0, false);
    ASSERT_NE(font, nullptr);
    int w = 0;
    int lineHeight = 0;
    TTF_SizeUTF8(font, "gjpqy", &w, &lineHeight);
    const int skip = TTF_FontLineSkip(font);
    for (int lines = 1; lines <= 4; ++lines) {
        std::string text = "gjpqy";
        for (int i = 1; i < lines; ++i) {
            text += "\ngjpqy";
        }
        Ref<Label> l = label(text, 26.0f);
        EXPECT_GE(l->getContentSize().height, static_cast<float>((lines - 1) * skip + lineHeight)) << lines;
    }
}

} // namespace
} // namespace engine
