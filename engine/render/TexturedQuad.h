#pragma once

#include "engine/base/Affine.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/DrawList.h"

namespace engine {

class Texture;

/// The tint a node draws with: its colour, and its accumulated opacity (0..1) as alpha.
Color4 drawTint(Color3 color, float opacity);

/// Appends the part `sourcePixels` of `texture` (texture pixels, origin top-left, y down) drawn
/// over `target` (node space points, origin bottom-left, y up), transformed by `nodeToWorld` and
/// tinted by `tint` and blended by `blend`. `flipX` mirrors the picture left to right inside
/// `target`. A null texture draws a solid quad of the tint.
void addTexturedQuad(DrawList& list, const Affine& nodeToWorld, const Texture* texture,
                     const Rect& sourcePixels, const Rect& target, Color4 tint, bool flipX = false,
                     BlendMode blend = BlendMode::Alpha);

} // namespace engine
