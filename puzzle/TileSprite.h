#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

#include <string_view>

/// One tile of the puzzle board (and the row runner, which is drawn the same way): a sprite with
/// the board's bookkeeping. The board's map holds a reference to each tile until it is removed.
class TileSprite : public engine::Sprite {
public:
    /// A tile showing `frame` with every field zero, or null when `frame` is null.
    [[nodiscard]] static engine::Ref<TileSprite> createWithSpriteFrame(engine::SpriteFrame* frame);
    /// The same with a frame looked up by name in the sprite-frame cache.
    [[nodiscard]] static engine::Ref<TileSprite> createWithSpriteFrameName(std::string_view name);

    TileSprite() { ++alive_; }
    ~TileSprite() override { --alive_; }
    TileSprite(const TileSprite&) = delete;
    TileSprite& operator=(const TileSprite&) = delete;

    /// Tiles (and row runners) alive now, for the soak's check that a round leaves none behind.
    static int liveCount() { return alive_; }

    /// 0 ring; 1 to 7 a colour; 10 colour bomb; 20 bomb; 30 lightning.
    int type = 0;
    /// 0 at rest; 1 moving; 10 just arrived in a visible row (the next check pass looks for a group
    /// starting here).
    int status = 0;
    /// While moving: 1 up, 2 right, 3 down, 4 left (a swap); 5 falling; 6 plain slide; 0 none.
    int moveType = 0;
    /// 0 alive; 1 erasing (fading out); 10 faded; 90 removed.
    int delState = 0;
    /// The cell key (column + 10 x row) the tile belongs to, or is moving to.
    int cellKey = 0;
    /// 1 when the group check has counted this tile in the current frame. (The codes of these
    /// fields are named in BoardCodes.h.)
    int checkMark = 0;

private:
    static inline int alive_ = 0;
};
