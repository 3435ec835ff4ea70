// Appending a node's textured quad to the draw list: its tint and its four transformed corners.
#include "engine/render/TexturedQuad.h"

#include "engine/render/Texture.h"

#include <cmath>
#include <utility>

namespace engine {

Color4 drawTint(Color3 color, float opacity) {
    float a = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    return {color, static_cast<std::uint8_t>(std::lround(a * 255.0f))};
}

void addTexturedQuad(DrawList& list, const Affine& nodeToWorld, const Texture* texture,
                     const Rect& sourcePixels, const Rect& target, Color4 tint, bool flipX, BlendMode blend) {
    float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
    if (texture) {
        const float w = static_cast<float>(texture->width());
        const float h = static_cast<float>(texture->height());
        u0 = sourcePixels.minX() / w;
        u1 = sourcePixels.maxX() / w;
        v0 = sourcePixels.minY() / h;
        v1 = sourcePixels.maxY() / h;
    }
    if (flipX) {
        std::swap(u0, u1);
    }
    const Vec2 bl = nodeToWorld.apply({target.minX(), target.minY()});
    const Vec2 br = nodeToWorld.apply({target.maxX(), target.minY()});
    const Vec2 tr = nodeToWorld.apply({target.maxX(), target.maxY()});
    const Vec2 tl = nodeToWorld.apply({target.minX(), target.maxY()});
    // Texture rows run top to bottom, so the bottom edge of the quad takes the larger v.
    const Vertex corners[4] = {{bl.x, bl.y, u0, v1, tint},
                               {br.x, br.y, u1, v1, tint},
                               {tr.x, tr.y, u1, v0, tint},
                               {tl.x, tl.y, u0, v0, tint}};
    list.addQuad(texture, corners, blend);
}

} // namespace engine
