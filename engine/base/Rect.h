#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <algorithm>

namespace engine {

/// An axis-aligned rectangle: `origin` is the bottom-left corner (y up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }

    /// Inclusive of every edge, as hit tests on buttons expect.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    /// The smallest rectangle holding both.
    Rect unionWith(const Rect& o) const {
        float x0 = std::min(minX(), o.minX());
        float y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX());
        float y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
