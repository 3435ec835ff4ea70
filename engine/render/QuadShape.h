#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/DrawList.h"

namespace engine {

/// What a drawn quad is, seen from the output: a rectangle (possibly turned and mirrored) of one
/// colour showing an axis-aligned, whole-pixel part of its texture, which a renderer can draw as
/// a plain copy or fill; or anything else (per-corner colours, skew, a fractional source), which
/// needs general geometry.
struct QuadShape {
    bool rect = false;
    /// Destination in output pixels (y down) before turning: top-left corner and size.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    /// Clockwise turn about the rectangle's centre, in degrees (0 for an upright quad).
    double angle = 0.0;
    bool flipX = false;
    bool flipY = false;
    /// The part of the texture shown, in texture pixels (origin top-left, y down); unused for a
    /// solid quad.
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    Color4 color;

    bool upright() const { return angle == 0.0 && !flipX && !flipY; }
};

/// Classifies the quad of the four `corners` (bottom-left, bottom-right, top-right, top-left, as the draw
/// list stores them) whose positions in output pixels are `pixels`. `textureWidth` and
/// `textureHeight` are the texture's size in pixels, or 0 for a solid quad.
QuadShape classifyQuad(const Vertex* corners, const Vec2 (&pixels)[4], int textureWidth, int textureHeight);

} // namespace engine
