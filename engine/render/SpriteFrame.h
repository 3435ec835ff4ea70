#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Size.h"

namespace engine {

/// A picture inside a texture atlas: its rectangle in atlas pixels (origin top-left) and its
/// original size. Frame animations hand these to `Node::setDisplayFrame`.
class SpriteFrame : public RefCounted {
public:
    static Ref<SpriteFrame> create(Rect rectPixels, Size originalSize) {
        Ref<SpriteFrame> frame = makeRef<SpriteFrame>();
        frame->rect = rectPixels;
        frame->originalSize = originalSize;
        return frame;
    }

    Rect rect;
    Size originalSize;
};

} // namespace engine
