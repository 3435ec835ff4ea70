// The UTF-8 decoder, its well-formedness check, the sanitising of bad bytes and whole-character prefixes.
#include "engine/base/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

// The accepted range of the second byte of a multi-byte sequence given its lead byte (the table of
// well-formed sequences in the Unicode standard). Narrowing the second byte is what rejects
// overlong forms (E0, F0), encoded surrogates (ED) and values past U+10FFFF (F4) without decoding.
struct Lead {
    std::size_t length;
    std::uint8_t low;
    std::uint8_t high;
};

Lead leadOf(std::uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (byte == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if ((byte >= 0xE1 && byte <= 0xEC) || byte == 0xEE || byte == 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (byte == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (byte == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (byte == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

} // namespace

namespace utf8 {

Decoded decode(std::string_view text) {
    if (text.empty()) {
        return {kReplacement, 0};
    }
    const auto byte = static_cast<std::uint8_t>(text[0]);
    if (byte < 0x80) {
        return {byte, 1};
    }
    const Lead lead = leadOf(byte);
    if (lead.length == 0) {
        return {kReplacement, 1};
    }
    char32_t code = byte & (0xFF >> (lead.length + 1));
    for (std::size_t taken = 1; taken < lead.length; ++taken) {
        // A sequence cut short is one maximal subpart: one replacement for everything taken so
        // far, and the offending byte is looked at again as the start of what follows.
        if (taken >= text.size()) {
            return {kReplacement, taken};
        }
        const auto next = static_cast<std::uint8_t>(text[taken]);
        const std::uint8_t low = taken == 1 ? lead.low : 0x80;
        const std::uint8_t high = taken == 1 ? lead.high : 0xBF;
        if (next < low || next > high) {
            return {kReplacement, taken};
        }
        code = (code << 6) | (next & 0x3F);
    }
    return {code, lead.length};
}

void append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = kReplacement;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

namespace {
bool illFormedAt(std::string_view text, const Decoded& d) {
    return d.code == kReplacement && text.substr(0, d.length) != "\xEF\xBF\xBD";
}
} // namespace

bool wellFormed(std::string_view text) {
    while (!text.empty()) {
        if (static_cast<std::uint8_t>(text.front()) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        const Decoded d = decode(text);
        if (illFormedAt(text, d)) {
            return false;
        }
        text.remove_prefix(d.length);
    }
    return true;
}

std::string sanitized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Decoded d = decode(text);
        if (illFormedAt(text, d)) {
            append(out, kReplacement);
        } else {
            out.append(text.substr(0, d.length));
        }
        text.remove_prefix(d.length);
    }
    return out;
}

std::string_view prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = maxBytes;
    // Back over continuation bytes (10xxxxxx) to the start of the character they belong to: three
    // at most, as a character has, so a run of stray ones is cut where it stands.
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) {
        --end;
    }
    return text.substr(0, end);
}

} // namespace utf8

} // namespace engine
