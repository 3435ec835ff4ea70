#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The one UTF-8 decoder of the game: the bridge's UTF-16 conversion and the text layout both walk
/// text with it, so bad bytes are treated the same everywhere.
///
/// Every ill-formed piece (a stray continuation byte, a truncated sequence, an overlong form, an
/// encoded surrogate, a value above U+10FFFF) counts as one U+FFFD per maximal ill-formed subpart,
/// as the Unicode standard recommends.
namespace utf8 {

constexpr char32_t kReplacement = 0xFFFD;

/// The character at the start of `text` and the bytes it takes (at least 1); an empty text gives
/// {U+FFFD, 0}.
struct Decoded {
    char32_t code;
    std::size_t length;
};
Decoded decode(std::string_view text);

/// Appends `code` (a scalar value; anything else becomes U+FFFD) encoded as UTF-8.
void append(std::string& out, char32_t code);

/// `text` with every ill-formed piece replaced by U+FFFD; well-formed text comes back unchanged.
std::string sanitized(std::string_view text);

/// Whether `text` has no ill-formed piece (so `sanitized` would give it back unchanged).
bool wellFormed(std::string_view text);

/// The longest start of `text` of at most `maxBytes` bytes that ends between two characters (a
/// sequence cut in two would read as a bad byte).
std::string_view prefix(std::string_view text, std::size_t maxBytes);

} // namespace utf8

} // namespace engine
