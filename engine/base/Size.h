#pragma once

namespace engine {

/// A width and height, in design points unless the name says pixels.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

} // namespace engine
