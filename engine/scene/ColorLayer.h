#pragma once

#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with one colour: a single solid quad of its content size. The colour's alpha is
/// the node's opacity, so fading the layer fades the fill.
class ColorLayer : public Layer {
public:
    /// A fill of `w` x `h` points.
    [[nodiscard]] static Ref<ColorLayer> create(Color4 color, float w, float h);
    /// A fill of the visible size.
    [[nodiscard]] static Ref<ColorLayer> create(Color4 color);

    explicit ColorLayer(Color4 color);

    /// The colour with the node's opacity as its alpha.
    Color4 getColor4() const { return {getColor(), getOpacity()}; }
    void setColor4(Color4 color);

    void draw(DrawList& list, const Affine& nodeToWorld, float opacity) override;
};

} // namespace engine
