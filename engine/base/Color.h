#pragma once

#include <cstdint>

namespace engine {

/// An opaque colour, 0..255 a channel.
struct Color3 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3() = default;
    constexpr Color3(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3&) const = default;

    static constexpr Color3 white() { return {255, 255, 255}; }
    static constexpr Color3 black() { return {0, 0, 0}; }
};

/// A colour with alpha, 0..255 a channel.
struct Color4 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4() = default;
    constexpr Color4(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4(Color3 c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr Color3 rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4&) const = default;
};

} // namespace engine
