// Telling a drawn quad's shape: a plain copy or fill of a whole-pixel texture part, or a general quad.
#include "engine/render/QuadShape.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

// Positions come from float transforms: a rectangle's corners agree to well under a pixel's
// thousandth, and so do whole-pixel texture coordinates times the texture's size.
constexpr float kPixelTolerance = 1e-3f;

bool sameColour(const Vertex* c) {
    return c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color;
}

bool near(float a, float b) {
    return std::fabs(a - b) <= kPixelTolerance;
}

// A texture coordinate times the texture's size, when it is a whole pixel.
bool wholePixel(float coordinate, int size, int& out) {
    const float pixels = coordinate * static_cast<float>(size);
    const float rounded = std::round(pixels);
    if (!near(pixels, rounded)) {
        return false;
    }
    out = static_cast<int>(rounded);
    return true;
}

} // namespace

QuadShape classifyQuad(const Vertex* corners, const Vec2 (&pixels)[4], int textureWidth, int textureHeight) {
    QuadShape shape;
    if (!sameColour(corners)) {
        return shape;
    }
    shape.color = corners[0].color;

    // The quad's own x axis runs bottom-left to bottom-right, its y axis bottom-left to top-left.
    const Vec2 origin = pixels[0];
    Vec2 e{pixels[1].x - origin.x, pixels[1].y - origin.y};
    const Vec2 f{pixels[3].x - origin.x, pixels[3].y - origin.y};
    // A parallelogram whose sides meet at right angles.
    if (!near(pixels[2].x, origin.x + e.x + f.x) || !near(pixels[2].y, origin.y + e.y + f.y)) {
        return shape;
    }
    const float w = std::hypot(e.x, e.y);
    const float h = std::hypot(f.x, f.y);
    if (w <= kPixelTolerance || h <= kPixelTolerance ||
        std::fabs(e.x * f.x + e.y * f.y) > kPixelTolerance * w * h) {
        return shape;
    }
    if (textureWidth <= 0 || textureHeight <= 0) {
        // A solid quad has no picture to turn or mirror: any axis-aligned one is a plain fill.
        const bool sidesAlong = near(e.y, 0.0f) && near(f.x, 0.0f);
        const bool sidesAcross = near(e.x, 0.0f) && near(f.y, 0.0f);
        if (!sidesAlong && !sidesAcross) {
            return shape;
        }
        shape.rect = true;
        shape.x = std::fmin(std::fmin(pixels[0].x, pixels[1].x), std::fmin(pixels[2].x, pixels[3].x));
        shape.y = std::fmin(std::fmin(pixels[0].y, pixels[1].y), std::fmin(pixels[2].y, pixels[3].y));
        shape.width = sidesAlong ? w : h;
        shape.height = sidesAlong ? h : w;
        return shape;
    }

    // Output y runs down, so an unmirrored quad turns from its x axis to its y axis
    // counter-clockwise on screen: a negative cross product. A positive one is a mirror image,
    // drawn as the same rectangle seen from its other x end, flipped.
    bool flipX = false;
    bool flipY = false;
    if (e.x * f.y - e.y * f.x > 0.0f) {
        e = {-e.x, -e.y};
        flipX = true;
    }
    double angle = std::atan2(static_cast<double>(e.y), static_cast<double>(e.x)) * 180.0 / std::numbers::pi;
    if (std::fabs(e.y) <= kPixelTolerance && e.x > 0.0f) {
        angle = 0.0;
    }

    // The shown part must be an axis-aligned rectangle of whole texture pixels.
    if (corners[0].u != corners[3].u || corners[1].u != corners[2].u || corners[0].v != corners[1].v ||
        corners[2].v != corners[3].v) {
        return shape;
    }
    float left = corners[0].u;
    float right = corners[1].u;
    float bottom = corners[0].v;
    float top = corners[3].v;
    if (left > right) {
        std::swap(left, right);
        flipX = !flipX;
    }
    if (top > bottom) {
        std::swap(top, bottom);
        flipY = !flipY;
    }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!wholePixel(left, textureWidth, x0) || !wholePixel(right, textureWidth, x1) ||
        !wholePixel(top, textureHeight, y0) || !wholePixel(bottom, textureHeight, y1) || x1 <= x0 ||
        y1 <= y0) {
        return shape;
    }
    shape.sourceX = x0;
    shape.sourceY = y0;
    shape.sourceWidth = x1 - x0;
    shape.sourceHeight = y1 - y0;

    const float cx = origin.x + (pixels[1].x - origin.x + f.x) * 0.5f;
    const float cy = origin.y + (pixels[1].y - origin.y + f.y) * 0.5f;
    shape.rect = true;
    shape.x = cx - w * 0.5f;
    shape.y = cy - h * 0.5f;
    shape.width = w;
    shape.height = h;
    shape.angle = angle;
    shape.flipX = flipX;
    shape.flipY = flipY;
    return shape;
}

} // namespace engine
