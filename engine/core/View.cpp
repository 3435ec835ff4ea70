// The view: the frame in pixels and the design area fitted into it with the show-all policy.
#include "engine/core/View.h"

#include <algorithm>

namespace engine {

View& View::shared() {
    static View view;
    return view;
}

float View::scale() const {
    if (design_.width <= 0.0f || design_.height <= 0.0f) {
        return 1.0f;
    }
    return std::min(frame_.width / design_.width, frame_.height / design_.height);
}

Rect View::viewportPixels() const {
    float s = scale();
    float w = design_.width * s;
    float h = design_.height * s;
    return {(frame_.width - w) * 0.5f, (frame_.height - h) * 0.5f, w, h};
}

float View::barHeightPixels() const {
    return std::max(0.0f, viewportPixels().origin.y);
}

float View::barWidthPixels() const {
    return std::max(0.0f, viewportPixels().origin.x);
}

Vec2 View::pixelToDesign(Vec2 pixels) const {
    Rect vp = viewportPixels();
    float s = scale();
    return {(pixels.x - vp.origin.x) / s, (vp.origin.y + vp.size.height - pixels.y) / s};
}

Vec2 View::designToPixel(Vec2 design) const {
    Rect vp = viewportPixels();
    float s = scale();
    return {vp.origin.x + design.x * s, vp.origin.y + vp.size.height - design.y * s};
}

} // namespace engine
