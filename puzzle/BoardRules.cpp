// The board's rules as plain functions: cells under points, swipes, the ring's steps, bombs and bolts.
#include "puzzle/BoardRules.h"

#include "puzzle/BoardCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace board {

namespace {

int towards(int from, int to) {
    return from < to ? from + 1 : from - 1;
}

} // namespace

bool inBoardArea(const Geometry& g, engine::Vec2 p) {
    return g.boardX < p.x && p.x < g.visibleWidth - g.boardX && g.boardY < p.y &&
           p.y < g.boardY + g.tileH * static_cast<float>(kVisibleRows);
}

Cell cellOf(const Geometry& g, engine::Vec2 p) {
    return {static_cast<int>((p.x - g.boardX) / g.tileW), static_cast<int>((p.y - g.boardY) / g.tileH)};
}

bool inPauseCorner(const Geometry& g, engine::Vec2 p) {
    return 0.0f < p.x && p.x < kPauseCorner && g.visibleHeight - kPauseCorner < p.y && p.y < g.visibleHeight;
}

int swipeDirection(engine::Vec2 delta) {
    const float ax = std::fabs(delta.x);
    const float ay = std::fabs(delta.y);
    if (ax > ay) {
        if (ax <= kSwipeThreshold) {
            return kNoDirection;
        }
        return delta.x > 0.0f ? kRight : kLeft;
    }
    if (ay <= kSwipeThreshold) {
        return kNoDirection;
    }
    return delta.y > 0.0f ? kUp : kDown;
}

Cell neighbour(Cell from, int dir) {
    switch (dir) {
    case kUp:
        return {from.col, from.row + 1};
    case kRight:
        return {from.col + 1, from.row};
    case kDown:
        return {from.col, from.row - 1};
    case kLeft:
        return {from.col - 1, from.row};
    default:
        return from;
    }
}

Cell swipeTarget(Cell from, int dir) {
    const Cell next = neighbour(from, dir);
    return {std::clamp(next.col, 0, kColumns - 1), std::clamp(next.row, 0, kVisibleRows - 1)};
}

Cell ringStep(Cell from, Cell to) {
    const int dc = to.col - from.col;
    const int dr = to.row - from.row;
    if (dc == 0) {
        return {from.col, towards(from.row, to.row)};
    }
    if (dr == 0) {
        return {towards(from.col, to.col), from.row};
    }
    const int ac = std::abs(dc);
    const int ar = std::abs(dr);
    Cell next = from;
    // A diagonal step only while the longer distance is less than twice the shorter one.
    if (ac >= ar) {
        next.col = towards(from.col, to.col);
        if (ac / ar == 1) {
            next.row = towards(from.row, to.row);
        }
    } else {
        next.row = towards(from.row, to.row);
        if (ar / ac == 1) {
            next.col = towards(from.col, to.col);
        }
    }
    return next;
}

bool isBombed(int centreKey, int row, int col, bool big) {
    const int dr = std::abs(row - rowOf(centreKey));
    const int dc = std::abs(col - colOf(centreKey));
    if (big) {
        return dr <= 2 && dc <= 2 && !(dr == 2 && dc == 2);
    }
    return dr <= 1 && dc <= 1;
}

std::array<int, 3> struckColumns(int col) {
    if (col == 1 || col == 3 || col == 5) {
        return {1, 3, 5};
    }
    if (col == 0 || col == 2) {
        return {0, 2, 4};
    }
    return {2, 4, 6};
}

} // namespace board
