// The nine-slice picture: corners kept, edges and centre stretched to the preferred size.
#include "engine/scene/NineSlice.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

#include <algorithm>

namespace engine {

namespace {
// Splits a length into three parts: the two fixed ends keep their size unless they do not fit,
// in which case they share the length in proportion and the middle is empty.
void splitSpan(float length, float lowEnd, float highEnd, float out[4]) {
    float ends = lowEnd + highEnd;
    float k = ends > length && ends > 0.0f ? length / ends : 1.0f;
    out[0] = 0.0f;
    out[1] = lowEnd * k;
    out[2] = length - highEnd * k;
    out[3] = length;
}
} // namespace

Ref<NineSlice> NineSlice::create(std::string_view file, Rect capInsets) {
    Ref<SpriteFrame> whole =
        SpriteFrame::createWithTexture(Ref<Texture>(TextureCache::shared().addImage(file)));
    return createWithSpriteFrame(whole.get(), capInsets);
}

Ref<NineSlice> NineSlice::createWithSpriteFrame(SpriteFrame* frame, Rect capInsets) {
    if (!frame || !frame->texture) {
        return nullptr;
    }
    return makeRef<NineSlice>(Ref<SpriteFrame>(frame), capInsets);
}

Ref<NineSlice> NineSlice::createWithSpriteFrameName(std::string_view name, Rect capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(name), capInsets);
}

NineSlice::NineSlice(Ref<SpriteFrame> frame, Rect capInsets) : frame_(std::move(frame)) {
    setAnchorPoint({0.5f, 0.5f});
    setCapInsets(capInsets);
    setContentSize(frame_->originalSize);
}

void NineSlice::setCapInsets(Rect capInsets) {
    const Size full = frame_->rect.size;
    if (capInsets.size.width <= 0.0f || capInsets.size.height <= 0.0f) {
        capInsets = Rect(full.width / 3.0f, full.height / 3.0f, full.width / 3.0f, full.height / 3.0f);
    }
    // Keep the centre inside the picture so every part has a non-negative size.
    float x0 = std::clamp(capInsets.minX(), 0.0f, full.width);
    float y0 = std::clamp(capInsets.minY(), 0.0f, full.height);
    float x1 = std::clamp(capInsets.maxX(), x0, full.width);
    float y1 = std::clamp(capInsets.maxY(), y0, full.height);
    capInsets_ = Rect(x0, y0, x1 - x0, y1 - y0);
}

void NineSlice::draw(DrawList& list, const Affine& nodeToWorld, float opacity) {
    const Rect& frameRect = frame_->rect;
    const Size size = getContentSize();
    // Source columns left to right and rows top to bottom, in texture pixels.
    const float sx[4] = {frameRect.minX(), frameRect.minX() + capInsets_.minX(),
                         frameRect.minX() + capInsets_.maxX(), frameRect.maxX()};
    const float sy[4] = {frameRect.minY(), frameRect.minY() + capInsets_.minY(),
                         frameRect.minY() + capInsets_.maxY(), frameRect.maxY()};
    // Target columns left to right and rows bottom to top, in node points.
    float tx[4];
    float ty[4];
    splitSpan(size.width, sx[1] - sx[0], sx[3] - sx[2], tx);
    splitSpan(size.height, sy[3] - sy[2], sy[1] - sy[0], ty);

    const Color4 tint = drawTint(getColor(), opacity);
    const Texture* texture = frame_->texture.get();
    for (int row = 0; row < 3; ++row) {
        // Target row 0 (bottom) shows source row 2 (the picture's bottom band).
        const int srcRow = 2 - row;
        for (int col = 0; col < 3; ++col) {
            Rect target(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]);
            Rect source(sx[col], sy[srcRow], sx[col + 1] - sx[col], sy[srcRow + 1] - sy[srcRow]);
            if (target.size.width <= 0.0f || target.size.height <= 0.0f || source.size.width <= 0.0f ||
                source.size.height <= 0.0f) {
                continue;
            }
            addTexturedQuad(list, nodeToWorld, texture, source, target, tint);
        }
    }
}

} // namespace engine
