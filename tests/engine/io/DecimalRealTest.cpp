// The decimal real reader against std::from_chars, on edge cases and random doubles.
#include "engine/io/DecimalReal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// This build's C++ library reads doubles with std::from_chars; the reader must give the same bits,
// the same end and the same error for every text, where that overload is missing as here.
void expectAsFromChars(const std::string& text) {
    double ours = -7.0;
    double theirs = -7.0;
    const auto a = readDecimalReal(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    ASSERT_EQ(a.ec, b.ec) << text;
    ASSERT_EQ(a.ptr, b.ptr) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(theirs)) << text;
}

TEST(DecimalRealTest, ReadsWhatFromCharsReadsOnEdgeCases) {
    for (const char* text :
         {"0", "-0", "0.000", "1.", "1.e5", ".5", "-.5", "00012", "0.1", "0.30000000000000004", "1e22", "1e23",
          "9007199254740992", "9007199254740993", "123456789012345678901234567890", "1.7976931348623157e308",
          "1.7976931348623159e308", "2.2250738585072011e-308", "1e-310", "4.9e-324", "2.4e-324", "1e400",
          "-1e400", "1e-400", "1e99999999999", "inf", "-Infinity", "infin", "nan", "-nan", "NaN(abc)", "nan(",
          "-", "-x", "", "1e", "1e+", "0x10", "+1", "1.5,2}", " 1", "8.5e-15", "640.25", "-1136.5"}) {
        expectAsFromChars(text);
    }
}

TEST(DecimalRealTest, ReadsWhatFromCharsReadsOnRandomDoublesInEveryPrintedForm) {
    std::mt19937_64 random(7);
    const char* forms[] = {"%.17g", "%.6g", "%.3f", "%.1f", "%g", "%.15g", "%.20e"};
    char text[64];
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(random());
        std::snprintf(text, sizeof text, forms[i % 7], value);
        expectAsFromChars(text);
        const auto whole = static_cast<int>(random() % 100000);
        const auto part = static_cast<int>(random() % 1000);
        std::snprintf(text, sizeof text, "%d.%03d", whole, part);
        expectAsFromChars(text);
    }
}

} // namespace
} // namespace engine
