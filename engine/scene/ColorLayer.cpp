// The colour layer: one solid quad of its content size, faded by its opacity.
#include "engine/scene/ColorLayer.h"

#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {

Ref<ColorLayer> ColorLayer::create(Color4 color, float w, float h) {
    Ref<ColorLayer> layer = makeRef<ColorLayer>(color);
    layer->setContentSize({w, h});
    return layer;
}

Ref<ColorLayer> ColorLayer::create(Color4 color) {
    return makeRef<ColorLayer>(color);
}

ColorLayer::ColorLayer(Color4 color) {
    setColor4(color);
}

void ColorLayer::setColor4(Color4 color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void ColorLayer::draw(DrawList& list, const Affine& nodeToWorld, float opacity) {
    Size s = getContentSize();
    Color3 c = getColor();
    Color4 tint{c, static_cast<std::uint8_t>(std::lround(opacity * 255.0f))};
    Vec2 p[4] = {nodeToWorld.apply({0.0f, 0.0f}), nodeToWorld.apply({s.width, 0.0f}),
                 nodeToWorld.apply({s.width, s.height}), nodeToWorld.apply({0.0f, s.height})};
    const Vertex corners[4] = {{p[0].x, p[0].y, 0.0f, 1.0f, tint},
                               {p[1].x, p[1].y, 1.0f, 1.0f, tint},
                               {p[2].x, p[2].y, 1.0f, 0.0f, tint},
                               {p[3].x, p[3].y, 0.0f, 0.0f, tint}};
    list.addQuad(nullptr, corners);
}

} // namespace engine
