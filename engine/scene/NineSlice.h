#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string_view>

namespace engine {

/// A picture stretched to any size by nine parts: the stretchable centre rectangle (the cap
/// insets) splits it into corners, which keep their size, edges, which stretch along their side,
/// and the centre, which stretches both ways. The content size is the preferred size. When the
/// size is smaller than the two corners together, the corners shrink to fit and the centre
/// vanishes. Anchor (0.5, 0.5); tinted by the node's colour.
class NineSlice : public Node {
public:
    /// `capInsets` is the centre rectangle in the picture's pixels, from its top-left corner
    /// (y down). An empty rectangle takes the middle third each way. The preferred size starts as
    /// the picture's size. Null when the picture or frame is missing.
    [[nodiscard]] static Ref<NineSlice> create(std::string_view file, Rect capInsets = {});
    [[nodiscard]] static Ref<NineSlice> createWithSpriteFrame(SpriteFrame* frame, Rect capInsets = {});
    [[nodiscard]] static Ref<NineSlice> createWithSpriteFrameName(std::string_view name, Rect capInsets = {});

    NineSlice(Ref<SpriteFrame> frame, Rect capInsets);

    /// The drawn size in points (the content size).
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setCapInsets(Rect capInsets);
    Rect getCapInsets() const { return capInsets_; }
    /// The picture's own size in points.
    Size getOriginalSize() const { return frame_->originalSize; }

    void draw(DrawList& list, const Affine& nodeToWorld, float opacity) override;

private:
    Ref<SpriteFrame> frame_;
    Rect capInsets_;
};

} // namespace engine
