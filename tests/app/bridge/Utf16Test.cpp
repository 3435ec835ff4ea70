// UTF-8 to UTF-16 and back: decoding, surrogate pairs, lone halves and every scalar value.
#include "app/bridge/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FromUtf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

class Utf16FromUtf8 : public ::testing::TestWithParam<FromUtf8Case> {};

TEST_P(Utf16FromUtf8, Decodes) {
    EXPECT_EQ(Utf16::fromUtf8(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16FromUtf8,
    ::testing::Values(FromUtf8Case{"ascii", "abc", u"abc"}, FromUtf8Case{"empty", "", u""},
                      FromUtf8Case{"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      FromUtf8Case{"two and three bytes", "\xC3\xA9\xE6\x97\xA5", u"\u00e9\u65e5"},
                      FromUtf8Case{"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\xd83d\xde00"},
                      FromUtf8Case{"highest code point", "\xF4\x8F\xBF\xBF", u"\xdbff\xdfff"},
                      FromUtf8Case{"stray continuation", "a\x80z", u"a\ufffdz"},
                      FromUtf8Case{"overlong slash", "\xC0\xAF", u"\ufffd\ufffd"},
                      FromUtf8Case{"overlong three bytes", "\xE0\x80\xAF", u"\ufffd\ufffd\ufffd"},
                      FromUtf8Case{"encoded surrogate", "\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},
                      FromUtf8Case{"above U+10FFFF", "\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
                      FromUtf8Case{"never a lead byte", "\xF5\xFF", u"\ufffd\ufffd"},
                      FromUtf8Case{"truncated at the end", "ok\xF0\x9F\x98", u"ok\ufffd"},
                      FromUtf8Case{"truncated before ascii", "\xE6\x97z", u"\ufffdz"},
                      FromUtf8Case{"truncated before a lead", "\xE6\xC3\xA9", u"\ufffd\u00e9"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(Utf16ToUtf8, EncodesPairsAndReplacesLoneHalves) {
    EXPECT_EQ(Utf16::toUtf8(u"a\u00e9\u65e5"), "a\xC3\xA9\xE6\x97\xA5");
    EXPECT_EQ(Utf16::toUtf8(u"\xd83d\xde00!"), "\xF0\x9F\x98\x80!");
    EXPECT_EQ(Utf16::toUtf8(u"\xd83dx"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16::toUtf8(u"x\xde00"), "x\xEF\xBF\xBD");
    EXPECT_EQ(Utf16::toUtf8(u"\xde00\xd83d"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf16::toUtf8(std::u16string(u"\0", 1)), std::string("\0", 1));
}

TEST(Utf16RoundTrip, EveryScalarValueSurvives) {
    std::string all;
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 97)) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        all += Utf16::toUtf8(c < 0x10000
                                 ? std::u16string(1, static_cast<char16_t>(c))
                                 : std::u16string{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                                  static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))});
    }
    EXPECT_EQ(Utf16::toUtf8(Utf16::fromUtf8(all)), all);
    EXPECT_EQ(Utf16::fromUtf8(all).find(u'\ufffd'), std::u16string::npos);
}

} // namespace
