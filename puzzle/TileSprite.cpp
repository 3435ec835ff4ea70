// One tile of the puzzle board: its sprite and the board's bookkeeping.
#include "puzzle/TileSprite.h"

#include "engine/render/SpriteFrameCache.h"

engine::Ref<TileSprite> TileSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (frame == nullptr) {
        return {};
    }
    engine::Ref<TileSprite> tile = engine::makeRef<TileSprite>();
    tile->setSpriteFrame(frame);
    return tile;
}

engine::Ref<TileSprite> TileSprite::createWithSpriteFrameName(std::string_view name) {
    return createWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(name));
}
