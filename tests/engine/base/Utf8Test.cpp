// The UTF-8 decoder, the sanitising of bad bytes and the percent-encoder.
#include "engine/base/Utf8.h"
#include "engine/base/PercentEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Walk {
    const char* name;
    std::string text;
    std::vector<char32_t> codes;
    std::vector<std::size_t> lengths;
};

// The decoder walks a text character by character; each ill-formed piece is one U+FFFD whose
// length is its maximal ill-formed subpart.
TEST(Utf8, DecodesEachCharacterAndEachBadPieceOnce) {
    const char32_t R = engine::utf8::kReplacement;
    const Walk walks[] = {
        {"ascii", "aZ", {'a', 'Z'}, {1, 1}},
        {"two three four", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", {0xE9, 0x3042, 0x1F600}, {2, 3, 4}},
        {"stray continuation",
         "\x80"
         "a",
         {R, 'a'},
         {1, 1}},
        {"truncated at the end", "\xE3\x81", {R}, {2}},
        {"cut by a new lead", "\xE3\x81\xC3\xA9", {R, 0xE9}, {2, 2}},
        {"overlong", "\xC0\xAF", {R, R}, {1, 1}},
        {"overlong three", "\xE0\x80\xAF", {R, R, R}, {1, 1, 1}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}, {1, 1, 1}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, {1, 1, 1, 1}},
        {"bad lead",
         "\xFF"
         "b",
         {R, 'b'},
         {1, 1}},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        std::vector<char32_t> codes;
        std::vector<std::size_t> lengths;
        for (std::string_view rest = w.text; !rest.empty();) {
            const engine::utf8::Decoded d = engine::utf8::decode(rest);
            codes.push_back(d.code);
            lengths.push_back(d.length);
            rest.remove_prefix(d.length);
        }
        EXPECT_EQ(codes, w.codes);
        EXPECT_EQ(lengths, w.lengths);
    }
}

TEST(Utf8, SanitizedReplacesOnlyTheBadPieces) {
    EXPECT_EQ(engine::utf8::sanitized("ok \xC3\xA9 \xEF\xBF\xBD"), "ok \xC3\xA9 \xEF\xBF\xBD");
    EXPECT_EQ(engine::utf8::sanitized("a\xE3\x81"
                                      "b\x80"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    std::string out;
    engine::utf8::append(out, 0xD800);
    engine::utf8::append(out, 0x110000);
    engine::utf8::append(out, 0x1F600);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(PercentEncoding, EncodesUtf8AndReservedBytes) {
    EXPECT_EQ(engine::percentEncoded("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(engine::percentEncoded("a b&c=d?e/f#g+h%"), "a%20b%26c%3Dd%3Fe%2Ff%23g%2Bh%25");
    EXPECT_EQ(engine::percentEncoded("é😀"), "%C3%A9%F0%9F%98%80");
    EXPECT_EQ(engine::percentEncoded("x@y&z", "@"), "x@y%26z");
}

} // namespace
