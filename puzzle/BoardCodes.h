#pragma once

/// The puzzle board's codes: what the fields of `TileSprite` and the effect fields of `GameLayer`
/// hold, and the cell keys. Plain values shared by the board's rules, the round loop, the touch
/// handlers, the bot and the tests.
namespace board {

/// Tile types (`TileSprite::type`).
constexpr int kRing = 0;
constexpr int kFirstColour = 1;
constexpr int kLastColour = 7;
constexpr int kColourBomb = 10;
constexpr int kBomb = 20;
constexpr int kLightning = 30;
/// How many colours a tile can have.
constexpr int kColours = kLastColour - kFirstColour + 1;
/// What the draw for a special gives when none comes up: the cell takes a colour.
constexpr int kNoSpecial = 0;

/// Tile states (`TileSprite::status`): at rest, moving, or just arrived in a visible row (the next
/// check pass starts a group check from it).
constexpr int kAtRest = 0;
constexpr int kMoving = 1;
constexpr int kArrived = 10;

/// How a moving tile moves (`TileSprite::moveType`). 1 to 4 are a swap in that direction.
constexpr int kMoveNone = 0;
constexpr int kMoveFall = 5;
constexpr int kMoveSlide = 6;

/// Erasing progress (`TileSprite::delState`).
constexpr int kAlive = 0;
constexpr int kErasing = 1;
constexpr int kFaded = 10;
constexpr int kRemoved = 90;

/// Group-check marks (`TileSprite::checkMark`): not yet counted, or counted by this frame's check.
constexpr int kUnmarked = 0;
constexpr int kMarked = 1;

/// Directions, as both group searches and the swaps pass them along.
constexpr int kNoDirection = 0;
constexpr int kUp = 1;
constexpr int kRight = 2;
constexpr int kDown = 3;
constexpr int kLeft = 4;

/// Board size in cells: 7 columns of 14 rows, rows 0 to 6 visible and 7 to 13 the hidden reserve.
constexpr int kColumns = 7;
constexpr int kRows = 14;
constexpr int kVisibleRows = 7;
constexpr int kTopRow = kRows - 1;

/// The ring's cell on a new board.
constexpr int kRingCol = 3;
constexpr int kRingRow = 3;

/// A cell's key: column + 10 x row.
constexpr int cellKey(int col, int row) {
    return col + 10 * row;
}
constexpr int colOf(int key) {
    return key % 10;
}
constexpr int rowOf(int key) {
    return key / 10;
}

constexpr bool isColour(int type) {
    return type >= kFirstColour && type <= kLastColour;
}
constexpr bool isSpecial(int type) {
    return type == kColourBomb || type == kBomb || type == kLightning;
}
/// 1 and 3, 2 and 4.
constexpr int opposite(int dir) {
    return dir + 2 <= 4 ? dir + 2 : dir - 2;
}

} // namespace board
