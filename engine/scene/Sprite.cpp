// The sprite: a picture or sheet frame drawn over its content size, tinted, faded and flipped.
#include "engine/scene/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

namespace engine {

namespace {
template <typename Arg> Ref<Sprite> made(bool (Sprite::*init)(Arg), Arg arg) {
    Ref<Sprite> sprite = makeRef<Sprite>();
    return ((*sprite).*init)(arg) ? sprite : nullptr;
}
} // namespace

Ref<Sprite> Sprite::create(std::string_view file) {
    return made(&Sprite::initWithFile, file);
}

Ref<Sprite> Sprite::createWithTexture(Texture* texture) {
    Ref<SpriteFrame> whole = SpriteFrame::createWithTexture(Ref<Texture>(texture));
    return createWithSpriteFrame(whole.get());
}

Ref<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return made(&Sprite::initWithSpriteFrame, frame);
}

Ref<Sprite> Sprite::createWithSpriteFrameName(std::string_view name) {
    return made(&Sprite::initWithSpriteFrameName, name);
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::initWithFile(std::string_view file) {
    Texture* texture = TextureCache::shared().addImage(file);
    Ref<SpriteFrame> whole = SpriteFrame::createWithTexture(Ref<Texture>(texture));
    return initWithSpriteFrame(whole.get());
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return frame != nullptr;
}

bool Sprite::initWithSpriteFrameName(std::string_view name) {
    return initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = Ref<SpriteFrame>(frame);
    setContentSize(frame ? frame->originalSize : Size{});
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->texture.get() : nullptr;
}

void Sprite::draw(DrawList& list, const Affine& nodeToWorld, float opacity) {
    Texture* texture = getTexture();
    if (!texture) {
        return;
    }
    Size s = getContentSize();
    addTexturedQuad(list, nodeToWorld, texture, frame_->rect, Rect(0.0f, 0.0f, s.width, s.height),
                    drawTint(getColor(), opacity), isFlippedX());
}

} // namespace engine
