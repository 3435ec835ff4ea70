// The runner's sprite made from a sheet frame or a picture file.
#include "action/CharaSprite.h"

namespace {

template <typename Arg> engine::Ref<CharaSprite> made(bool (engine::Sprite::*init)(Arg), Arg arg) {
    engine::Ref<CharaSprite> sprite = engine::makeRef<CharaSprite>();
    if (!((*sprite).*init)(arg)) {
        return {};
    }
    // The collision box hangs from the sprite's position, so the picture does too.
    sprite->setAnchorPoint({0.0f, 0.0f});
    return sprite;
}

} // namespace

engine::Ref<CharaSprite> CharaSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    return made(&engine::Sprite::initWithSpriteFrame, frame);
}

engine::Ref<CharaSprite> CharaSprite::createWithSpriteFrameName(std::string_view name) {
    return made(&engine::Sprite::initWithSpriteFrameName, name);
}

engine::Ref<CharaSprite> CharaSprite::create(std::string_view file) {
    return made(&engine::Sprite::initWithFile, file);
}
