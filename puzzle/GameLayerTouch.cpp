// The finger on the board: swipes swap a tile with its neighbour, taps set specials off, the ring
// is dragged through the board pushing tiles into its wake, and the top-left corner pauses. The
// handlers only mark tiles as moving; the round loop moves them and decides what stays.
#include "puzzle/GameLayer.h"

#include "engine/core/Director.h"
#include "engine/core/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "puzzle/BoardCodes.h"
#include "screens/InterstitialLayer.h"
#include "services/Helper.h"

namespace {

constexpr std::uint8_t kRingLifted = 150;
constexpr std::uint8_t kOpaque = 255;

} // namespace

void GameLayer::listenToTouches() {
    engine::Ref<engine::TouchListener> listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](const engine::Touch& touch) { onTouchCancelled(touch); };
    engine::Director::instance().events().addListener(listener, this);
}

bool GameLayer::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 p = Helper::locationFromTouch(touch);
    const board::Geometry g = geometry();
    if (board::inBoardArea(g, p)) {
        const bool following = touchRow != -1 || touchCol != -1;
        if (countingDown || !pauseButton->isVisible() || timeUp || following) {
            return true;
        }
        const board::Cell cell = board::cellOf(g, p);
        TileSprite* tile = tileAt(cell.col, cell.row);
        if (tile == nullptr || tile->status != board::kAtRest || tile->delState != board::kAlive) {
            return true;
        }
        if (tile->type == board::kRing) {
            // The ring hangs just left of and above the finger while it is held.
            ringHeld = true;
            tile->setPosition(p.x - tileW, p.y);
            tile->setOpacity(kRingLifted);
            if (busy) {
                // The board moved in the last frame: the ring cannot be taken yet.
                ringHeld = false;
                tile->setPosition(cellPosition(cell.col, cell.row));
                tile->setOpacity(kOpaque);
                return true;
            }
        } else {
            ringHeld = false;
            // A special whose effect is still pending is followed like a colour tile instead.
            if (tile->type == board::kLightning && lightningCol == -1) {
                doLightning(tile, cell.col);
                return true;
            }
            if (tile->type == board::kBomb && bombKey == -1) {
                doBomb(tile, cell.row, cell.col);
                return true;
            }
            if (tile->type == board::kColourBomb && colorBombColor == 0) {
                doColorDelete(tile);
                return true;
            }
        }
        touchRow = cell.row;
        touchCol = cell.col;
        touchStart = p;
    } else if (board::inPauseCorner(g, p)) {
        pauseRound();
    }
    return true;
}

void GameLayer::pressPauseCorner() {
    Helper::playButton();
    // The hidden pause button is what stands the round still; the panel shows it again on resume.
    pauseButton->setVisible(false);
    InterstitialLayer::addTo(*this, InterstitialLayer::Pause);
}

bool GameLayer::pauseRound() {
    if (!pauseButton->isVisible() || timeUp) {
        return false;
    }
    pressPauseCorner();
    return true;
}

void GameLayer::resumeFromPause() {
    pauseButton->setVisible(true);
}

void GameLayer::onTouchMoved(const engine::Touch& touch) {
    if (touchRow == -1 || touchCol == -1 || timeUp) {
        return;
    }
    const engine::Vec2 p = Helper::locationFromTouch(touch);
    if (ringHeld) {
        lastTouch = touch;
        ringMoved = true;
        dragRing(p);
    } else {
        swipeFollowed(p);
    }
}

void GameLayer::dragRing(engine::Vec2 p) {
    const board::Geometry g = geometry();
    if (!board::inBoardArea(g, p)) {
        return;
    }
    const int ringKey = board::cellKey(touchCol, touchRow);
    const auto found = tiles.find(ringKey);
    if (found == tiles.end()) {
        return;
    }
    // Kept aside: the walk below overwrites the ring's cells in the map one after another.
    const engine::Ref<TileSprite> ring = found->second;
    ring->setPosition(p.x - tileW, p.y);
    const board::Cell goal = board::cellOf(g, p);
    board::Cell at{touchCol, touchRow};
    if (goal == at) {
        return;
    }
    while (!(at == goal)) {
        const board::Cell next = board::ringStep(at, goal);
        const auto moving = tiles.find(board::cellKey(next.col, next.row));
        if (moving == tiles.end()) {
            // Nothing is removed while the ring is held, so this does not happen in play; should it,
            // the ring stops where it is rather than leaving a tile stored twice.
            break;
        }
        const engine::Ref<TileSprite> tile = moving->second;
        busy = true;
        tile->status = board::kMoving;
        tile->moveType = board::kMoveSlide;
        tile->cellKey = board::cellKey(at.col, at.row);
        tiles[tile->cellKey] = tile;
        at = next;
        touchCol = at.col;
        touchRow = at.row;
    }
    ring->cellKey = board::cellKey(at.col, at.row);
    tiles[ring->cellKey] = ring;
}

void GameLayer::swipeFollowed(engine::Vec2 p) {
    const int dir = board::swipeDirection(p - touchStart);
    if (dir == board::kNoDirection) {
        return;
    }
    const board::Cell from{touchCol, touchRow};
    const board::Cell to = board::swipeTarget(from, dir);
    TileSprite* followed = tileAt(from.col, from.row);
    TileSprite* target = tileAt(to.col, to.row);
    if (followed != nullptr && target != nullptr && !(to == from) && followed->status == board::kAtRest &&
        followed->delState == board::kAlive && target->status == board::kAtRest &&
        target->delState == board::kAlive) {
        Helper::playGravity();
        busy = true;
        followed->status = board::kMoving;
        followed->moveType = dir;
        followed->cellKey = board::cellKey(to.col, to.row);
        target->status = board::kMoving;
        target->moveType = board::opposite(dir);
        target->cellKey = board::cellKey(from.col, from.row);
    }
    // One swipe makes at most one swap: the finger has to lift for the next.
    touchRow = -1;
    touchCol = -1;
}

void GameLayer::onTouchEnded(const engine::Touch& /*touch*/) {
    if (touchRow == -1 || touchCol == -1) {
        return;
    }
    if (ringHeld) {
        if (TileSprite* ring = tileAt(touchCol, touchRow); ring != nullptr) {
            ring->setPosition(cellPosition(touchCol, touchRow));
            ring->setOpacity(kOpaque);
        }
        ringHeld = false;
    }
    touchRow = -1;
    touchCol = -1;
    ringMoved = false;
}

void GameLayer::onTouchCancelled(const engine::Touch& touch) {
    onTouchEnded(touch);
}
