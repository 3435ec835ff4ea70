// Reading a decimal real the same way under any locale and C++ library.
#include "engine/io/DecimalReal.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `word` (lower case) stands at `p`, in any case.
bool startsWithWord(const char* p, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - p) < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = p[i] >= 'A' && p[i] <= 'Z' ? static_cast<char>(p[i] - 'A' + 'a') : p[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

// Every power of ten up to 1e22 is a double exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;

} // namespace

std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) {
        ++p;
    }
    if (startsWithWord(p, last, "inf")) {
        p += startsWithWord(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return {p, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // An optional "(chars)" after it, taken only when it is closed.
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (isDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) {
                ++q;
            }
            if (q < last && *q == ')') {
                p = q + 1;
            }
        }
        const double nan = std::numeric_limits<double>::quiet_NaN();
        value = negative ? -nan : nan;
        return {p, std::errc()};
    }

    // The digits as one whole number and a power of ten, while the number stays exact.
    std::uint64_t mantissa = 0;
    bool exact = true;
    bool nonZero = false;
    long long exponent = 0;
    int digits = 0;
    const char* wholeDigits = p;
    for (; p < last && isDigit(*p); ++p, ++digits) {
        nonZero = nonZero || *p != '0';
        exact = exact && mantissa <= kExactMantissa / 10;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const char* wholeEnd = p;
    const char* fraction = p;
    if (p < last && *p == '.') {
        fraction = ++p;
        for (; p < last && isDigit(*p); ++p, ++digits) {
            nonZero = nonZero || *p != '0';
            exact = exact && mantissa <= kExactMantissa / 10;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            --exponent;
        }
    }
    const char* fractionEnd = p;
    if (digits == 0) {
        return {first, std::errc::invalid_argument};
    }
    // An exponent counts only with at least one digit.
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool down = q < last && *q == '-';
        if (q < last && (*q == '-' || *q == '+')) {
            ++q;
        }
        if (q < last && isDigit(*q)) {
            long long written = 0;
            for (; q < last && isDigit(*q); ++q) {
                // Far past any double's range either way; kept from overflowing.
                if (written < 1'000'000'000) {
                    written = written * 10 + (*q - '0');
                }
            }
            exponent += down ? -written : written;
            p = q;
        }
    }

    double result = 0.0;
    if (!nonZero) {
        result = 0.0;
    } else if (exact && mantissa <= kExactMantissa && exponent >= -22 && exponent <= 22) {
        // Both operands exact, so the one multiplication or division rounds once, to the nearest.
        const double whole = static_cast<double>(mantissa);
        result = exponent < 0 ? whole / kExactPowers[-exponent] : whole * kExactPowers[exponent];
    } else {
        // The rest, rare in game data, through the C library's reader, which rounds to the nearest
        // too. Written again as whole digits and a power of ten, with no decimal point, so that
        // no locale can read it differently.
        std::string plain(wholeDigits, wholeEnd);
        plain.append(fraction, fractionEnd).append("e").append(std::to_string(exponent));
        result = std::strtod(plain.c_str(), nullptr);
        if (std::isinf(result) || result == 0.0) {
            return {p, std::errc::result_out_of_range};
        }
    }
    value = negative ? -result : result;
    return {p, std::errc()};
}

} // namespace engine
