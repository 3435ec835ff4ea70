// Group detection on the visible board. Both searches walk the four side neighbours; neither
// goes above row 6, so the hidden reserve never joins a group.
#include "puzzle/GameLayer.h"

#include "puzzle/BoardCodes.h"

#include <cstdint>

namespace {

using board::kDown;
using board::kLeft;
using board::kNoDirection;
using board::kRight;
using board::kUp;

// A tile takes part in a group of `colour` only while it is at rest (or has just arrived) and is
// not being erased; the ring and the specials never match a colour.
bool countable(const TileSprite* tile, int colour) {
    return tile != nullptr && tile->type == colour &&
           (tile->status == board::kAtRest || tile->status == board::kArrived) &&
           tile->delState == board::kAlive;
}

} // namespace

bool GameLayer::preCheckErase(int colour, int row, int col, int from) {
    // Never step straight back the way the walk came; from the start only down and left are
    // looked at, the neighbours already placed when the board is filled from the bottom left.
    if (from != kNoDirection && from != kDown && row + 1 < visibleRowNum &&
        preCheckEraseEach(colour, row + 1, col, kUp)) {
        return true;
    }
    if (from != kNoDirection && from != kLeft && col + 1 < colNum &&
        preCheckEraseEach(colour, row, col + 1, kRight)) {
        return true;
    }
    if (from != kUp && row >= 1 && preCheckEraseEach(colour, row - 1, col, kDown)) {
        return true;
    }
    if (from != kRight && col >= 1 && preCheckEraseEach(colour, row, col - 1, kLeft)) {
        return true;
    }
    return false;
}

bool GameLayer::preCheckEraseEach(int colour, int row, int col, int dir) {
    const TileSprite* tile = tileAt(col, row);
    if (!countable(tile, colour)) {
        return false;
    }
    // A vertical step ignores the group check's marks; a horizontal one (or the start) does not.
    const bool vertical = dir == kUp || dir == kDown;
    if (!vertical && tile->checkMark != board::kUnmarked) {
        return false;
    }
    // The walk keeps no visited set: it counts steps, so a branch that fails still counts, and
    // the bound is groupSize steps deep.
    checkCount += 1;
    if (checkCount == groupSize) {
        return true;
    }
    return preCheckErase(colour, row, col, dir);
}

void GameLayer::checkErase(int colour, int row, int col, int /*dir*/) {
    if (row + 1 < visibleRowNum) {
        checkEraseEach(colour, row + 1, col, kNoDirection);
    }
    if (col + 1 < colNum) {
        checkEraseEach(colour, row, col + 1, kNoDirection);
    }
    if (row >= 1) {
        checkEraseEach(colour, row - 1, col, kNoDirection);
    }
    if (col >= 1) {
        checkEraseEach(colour, row, col - 1, kNoDirection);
    }
}

void GameLayer::checkEraseEach(int colour, int row, int col, int /*dir*/) {
    const int key = board::cellKey(col, row);
    TileSprite* tile = tileAt(col, row);
    if (!countable(tile, colour) || tile->checkMark != board::kUnmarked) {
        return;
    }
    checkCount += 1;
    if (checkCount < groupSize) {
        // Not enough yet: the tile waits in checkList until the group is complete.
        tile->checkMark = board::kMarked;
        checkList.push_back(key);
    } else {
        busy = true;
        tile->delState = board::kErasing;
        tile->status = board::kAtRest;
        addTotalDelNum();
        lastDelKey = key;
        delCount += 1;
        if (checkCount == groupSize) {
            // The step that completes the group erases everything that waited.
            for (int waiting : checkList) {
                const auto it = tiles.find(waiting);
                if (it == tiles.end()) {
                    continue;
                }
                it->second->status = board::kAtRest;
                it->second->delState = board::kErasing;
                addTotalDelNum();
                delCount += 1;
            }
        }
    }
    // Marked and erasing tiles are no longer countable, so the fill never revisits a cell; its
    // depth is bounded by the 49 visible cells.
    checkErase(colour, row, col, kNoDirection);
}

void GameLayer::addTotalDelNum() {
    if (mode < 3) {
        // Wrap around instead of overflowing: the coin count is a 32-bit game value.
        totalDelNum =
            static_cast<int>(static_cast<std::uint32_t>(totalDelNum) + static_cast<std::uint32_t>(mode + 1));
    }
}
