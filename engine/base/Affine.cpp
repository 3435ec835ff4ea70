// 2D affine transforms: the rotation, the inverse and a rectangle's transformed bounds.
#include "engine/base/Affine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Affine Affine::rotation(float degrees) {
    // Positive angles turn clockwise on a y-up canvas.
    float r = -degrees * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(r);
    float sn = std::sin(r);
    return {cs, sn, -sn, cs, 0.0f, 0.0f};
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f) {
        return identity();
    }
    float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Affine::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
