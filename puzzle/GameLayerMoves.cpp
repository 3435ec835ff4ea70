// Moving tiles: fixed steps per frame towards the cell a tile belongs to, and what happens when it
// arrives: a slide just stops, a fall moves the tile in the map (and refills a column from the
// top), and a swap stays only when one of its two tiles completes a group, else slides back.
#include "puzzle/GameLayer.h"

#include "puzzle/BoardCodes.h"

namespace {

constexpr float kFallSpeed = 40.0f;
constexpr float kMoveSpeed = 20.0f;

// One axis one step towards its target; true once it has reached or passed it (then exactly on it).
bool stepAxis(float& value, float target, float speed) {
    if (value < target) {
        value += speed;
        if (value >= target) {
            value = target;
            return true;
        }
        return false;
    }
    if (value > target) {
        value -= speed;
        if (value <= target) {
            value = target;
            return true;
        }
        return false;
    }
    return true;
}

int restingStatus(int row) {
    return row < board::kVisibleRows ? board::kArrived : board::kAtRest;
}

} // namespace

void GameLayer::moveTile(TileSprite* tile, int storedKey) {
    const int targetKey = tile->cellKey;
    const engine::Vec2 target = cellPosition(board::colOf(targetKey), board::rowOf(targetKey));
    const bool falling = tile->moveType == board::kMoveFall;
    if (falling) {
        settled = false;
    }
    const float speed = falling ? kFallSpeed : kMoveSpeed;
    engine::Vec2 at = tile->getPosition();
    bool arrived = false;
    // Exact comparisons: an axis already on its target does not move at all.
    if (at.x == target.x) {
        arrived = stepAxis(at.y, target.y, speed);
    } else if (at.y == target.y) {
        arrived = stepAxis(at.x, target.x, speed);
    } else {
        const bool xDone = stepAxis(at.x, target.x, speed);
        const bool yDone = stepAxis(at.y, target.y, speed);
        arrived = xDone && yDone;
    }
    tile->setPosition(at);
    if (!arrived) {
        return;
    }
    switch (tile->moveType) {
    case board::kMoveSlide:
        tile->status = restingStatus(board::rowOf(targetKey));
        tile->moveType = board::kMoveNone;
        break;
    case board::kMoveFall:
        arriveFromFall(tile, storedKey);
        break;
    case board::kUp:
    case board::kRight:
    case board::kDown:
    case board::kLeft:
        arriveFromSwap(tile, storedKey);
        break;
    default:
        break;
    }
}

void GameLayer::arriveFromFall(TileSprite* tile, int storedKey) {
    const int targetRow = board::rowOf(tile->cellKey);
    // A tile that arrives at a cell already holding a tile stays where the map has it.
    if (tile->cellKey != storedKey && tiles.find(tile->cellKey) == tiles.end()) {
        engine::Ref<TileSprite> held = tiles[storedKey];
        tiles.erase(storedKey);
        tiles[tile->cellKey] = held;
        if (ringHeld && tile->type == board::kRing) {
            touchRow = targetRow;
            touchCol = board::colOf(tile->cellKey);
        }
    }
    if (board::rowOf(storedKey) == board::kTopRow) {
        refillColumn(board::colOf(storedKey), targetRow);
    }
    tile->status = restingStatus(targetRow);
    tile->moveType = board::kMoveNone;
}

void GameLayer::refillColumn(int col, int targetRow) {
    for (int row = board::kTopRow; row > targetRow; --row) {
        const int key = board::cellKey(col, row);
        if (tiles.find(key) != tiles.end()) {
            // Never drop a tile the map still holds; in play the cells above a fall are empty.
            continue;
        }
        // After the time is up the board only gets colours.
        int type = timeUp ? board::kNoSpecial : decideType();
        if (type == board::kNoSpecial) {
            type = drawColour();
        }
        engine::Ref<TileSprite> tile = makeTileSprite(type);
        if (!tile) {
            continue;
        }
        tile->setAnchorPoint({0.0f, 0.0f});
        tile->setPosition(cellPosition(col, row));
        tile->type = type;
        tile->status = board::kAtRest;
        tile->moveType = board::kMoveNone;
        tile->delState = board::kAlive;
        tile->cellKey = key;
        addChild(tile, kTileZ);
        tiles[key] = tile;
    }
}

void GameLayer::arriveFromSwap(TileSprite* tile, int storedKey) {
    const int targetKey = tile->cellKey;
    const int targetRow = board::rowOf(targetKey);
    checkCount = 1;
    bool stays = preCheckErase(tile->type, targetRow, board::colOf(targetKey), tile->moveType);
    const auto found = tiles.find(targetKey);
    // Held: the exchange below rewrites both cells of the map.
    const engine::Ref<TileSprite> partner = found != tiles.end() ? found->second : nullptr;
    if (!stays && partner) {
        checkCount = 1;
        stays = preCheckErase(partner->type, board::rowOf(partner->cellKey), board::colOf(partner->cellKey),
                              partner->moveType);
    }
    if (stays) {
        if (partner) {
            partner->setPosition(cellPosition(board::colOf(storedKey), board::rowOf(storedKey)));
            partner->status = board::kArrived;
            partner->moveType = board::kMoveNone;
            const engine::Ref<TileSprite> self = tiles[storedKey];
            tiles[targetKey] = self;
            tiles[storedKey] = partner;
            tile->status = restingStatus(targetRow);
        } else {
            tile->setPosition(cellPosition(board::colOf(storedKey), board::rowOf(storedKey)));
            tile->cellKey = storedKey;
            tile->status = restingStatus(board::rowOf(storedKey));
        }
        tile->moveType = board::kMoveNone;
        return;
    }
    // Neither tile completes a group: both slide back.
    if (partner) {
        partner->status = board::kMoving;
        partner->moveType = board::kMoveSlide;
        partner->cellKey = targetKey;
    }
    tile->status = board::kMoving;
    tile->moveType = board::kMoveSlide;
    tile->cellKey = storedKey;
}

void GameLayer::cutMoveShort(TileSprite* tile, int storedKey) {
    tile->setPosition(cellPosition(board::colOf(storedKey), board::rowOf(storedKey)));
    tile->cellKey = storedKey;
    const int dir = tile->moveType;
    if (dir < board::kUp || dir > board::kLeft) {
        return;
    }
    // The other tile of a swapping pair goes back onto its own cell too.
    const board::Cell other = board::neighbour({board::colOf(storedKey), board::rowOf(storedKey)}, dir);
    if (other.col < 0 || other.col >= colNum || other.row < 0 || other.row >= rowNum) {
        return;
    }
    if (TileSprite* partner = tileAt(other.col, other.row); partner != nullptr) {
        partner->setPosition(cellPosition(other.col, other.row));
        partner->status = board::kAtRest;
        partner->moveType = board::kMoveNone;
        partner->cellKey = board::cellKey(other.col, other.row);
    }
}
