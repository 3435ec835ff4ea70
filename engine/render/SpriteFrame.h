#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Size.h"
#include "engine/render/Texture.h"

namespace engine {

/// A picture inside a texture: its rectangle in texture pixels (origin top-left, y down) and its
/// original size in points. Sprite sheets are neither rotated nor trimmed, so the original size is
/// the rectangle's size. Frame animations hand these to `Node::setDisplayFrame`.
class SpriteFrame : public RefCounted {
public:
    /// A frame of `texture` (shared; may be null for a frame with nothing to draw).
    [[nodiscard]] static Ref<SpriteFrame> create(Ref<Texture> texture, Rect rectPixels, Size originalSize) {
        Ref<SpriteFrame> frame = makeRef<SpriteFrame>();
        frame->texture = std::move(texture);
        frame->rect = rectPixels;
        frame->originalSize = originalSize;
        return frame;
    }
    [[nodiscard]] static Ref<SpriteFrame> create(Rect rectPixels, Size originalSize) {
        return create(nullptr, rectPixels, originalSize);
    }
    /// The whole of `texture` as one frame; null for a null texture.
    [[nodiscard]] static Ref<SpriteFrame> createWithTexture(Ref<Texture> texture) {
        if (!texture) {
            return nullptr;
        }
        Size s = texture->size();
        return create(std::move(texture), Rect(0.0f, 0.0f, s.width, s.height), s);
    }

    Ref<Texture> texture;
    Rect rect;
    Size originalSize;
};

} // namespace engine
