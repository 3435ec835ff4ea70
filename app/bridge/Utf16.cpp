// UTF-8 to UTF-16 and back for texts that cross to the JVM.
#include "app/bridge/Utf16.h"

#include "engine/base/Utf8.h"

namespace {

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    const char32_t v = c - 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
}

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

// The game's one UTF-8 decoder (engine::utf8) decides what a bad byte is, as for the text layout.
std::u16string Utf16::fromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const engine::utf8::Decoded d = engine::utf8::decode(utf8);
        appendUtf16(out, d.code);
        utf8.remove_prefix(d.length);
    }
    return out;
}

std::string Utf16::toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                               (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            engine::utf8::append(out, c);
            ++i;
        } else {
            // A lone surrogate half is no scalar value: append() writes U+FFFD for it.
            engine::utf8::append(out, unit);
        }
    }
    return out;
}
