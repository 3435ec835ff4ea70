#pragma once

#include "engine/base/Vec2.h"

#include <array>

/// The board's rules as plain functions over cells and points, apart from the screen so that each
/// can be tested alone. Points are design points (origin bottom-left, y up).
namespace board {

struct Cell {
    int col = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

/// Where the board lies on the screen.
struct Geometry {
    float boardX = 12.0f;
    float boardY = 80.0f;
    float tileW = 88.0f;
    float tileH = 88.0f;
    float visibleWidth = 640.0f;
    float visibleHeight = 960.0f;
};

/// A swipe must go further than this many points along its main axis before it counts.
constexpr float kSwipeThreshold = 20.0f;
/// Side of the square pause corner at the top left, in points.
constexpr float kPauseCorner = 100.0f;

/// The open rectangle of the visible board: every comparison is strict, so a point on an edge is
/// outside.
bool inBoardArea(const Geometry& g, engine::Vec2 p);
/// The cell under a point of the board area (the column and row truncated towards zero).
Cell cellOf(const Geometry& g, engine::Vec2 p);
/// The open square 0 < x < 100, visible height - 100 < y < visible height.
bool inPauseCorner(const Geometry& g, engine::Vec2 p);

/// The direction of a swipe that has moved `delta` since the press: 0 while it has gone no further
/// than the threshold, else 2 right / 4 left when |dx| > |dy|, 1 up / 3 down otherwise (a tie is
/// vertical).
int swipeDirection(engine::Vec2 delta);
/// The cell one step in `dir` (1 to 4), clamped to the visible board.
Cell swipeTarget(Cell from, int dir);
/// The neighbour in `dir` (1 to 4), unclamped.
Cell neighbour(Cell from, int dir);

/// The ring's next cell on its walk from `from` to `to` (which must differ): one column or one row
/// towards the goal, or both while the two distances differ by less than a factor of two.
Cell ringStep(Cell from, Cell to);

/// Is (col, row) inside the blast of a bomb centred on `centreKey`? 3 x 3 cells, or with `big` the
/// 5 x 5 square without its four corners (21 cells).
bool isBombed(int centreKey, int row, int col, bool big);

/// The three columns a red lightning on `col` strikes: 1, 3, 5 for an odd column 1 to 5; 0, 2, 4
/// for 0 and 2; 2, 4, 6 for 4 and 6.
std::array<int, 3> struckColumns(int col);

} // namespace board
