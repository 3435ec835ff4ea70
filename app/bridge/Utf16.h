#pragma once

#include <string>
#include <string_view>

/// UTF-8 <-> UTF-16 for texts crossing to the JVM. We do not use JNI's own "UTF" calls: they speak
/// modified UTF-8, in which a character outside the basic plane is two 3-byte surrogate halves
/// instead of one 4-byte sequence, and invalid input is not rejected.
class Utf16 {
public:
    /// Decodes UTF-8. Every ill-formed piece (a stray continuation byte, a truncated sequence, an
    /// overlong form, an encoded surrogate, a value above U+10FFFF) becomes one U+FFFD per maximal
    /// ill-formed subpart, so the result is always well-formed UTF-16.
    static std::u16string fromUtf8(std::string_view utf8);
    /// Encodes UTF-16 as UTF-8. A surrogate half without its partner becomes U+FFFD.
    static std::string toUtf8(std::u16string_view utf16);
};
