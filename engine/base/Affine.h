#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

/// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
    static constexpr Affine scaling(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    /// Clockwise rotation by `degrees` (y up), as a node's rotation turns.
    static Affine rotation(float degrees);

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// `*this` after `inner`: apply(inner.apply(p)).
    constexpr Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    Affine inverse() const;
    /// Bounding box of the transformed rectangle.
    Rect applyRect(const Rect& r) const;
};

} // namespace engine
