// The runner's movement rules: the jump, gravity and the input give a candidate; the view follows
// by moving the map at the four scroll lines; samples on the box's edges then correct the
// candidate against the solid tiles, at most ten passes. Also the coin pickup's cells and the start.
#include "action/RunnerPhysics.h"

#include "engine/scene/TileLayer.h"

#include <algorithm>
#include <cmath>

namespace runner {

namespace {

// A move no longer than one sample spacing either way, so that no tile is skipped.
float limitMove(float from, float to, float spacing) {
    if (to - from >= spacing) {
        return from + spacing;
    }
    if (to - from <= -spacing) {
        return from - spacing;
    }
    return to;
}

// How far the leading edge (`edge` relative to the map) has gone into the tile it is in, along a
// move in the positive direction when `forward`, for tiles of `tile` points.
float penetration(float edge, float tile, bool forward) {
    if (forward) {
        return edge - tile * std::floor(edge / tile);
    }
    return tile * (std::floor(edge / tile) + 1.0f) - edge;
}

// Kept beside the pickup, which tests six points a frame.
inline bool cellUnder(const engine::TileLayer& coins, float tileWidth, float tileHeight, double px, double py,
                      CoinCell& cell) {
    cell.column = static_cast<int>(std::floor(px / static_cast<double>(tileWidth)));
    cell.row = coins.rows() - 1 - static_cast<int>(std::floor(py / static_cast<double>(tileHeight)));
    return cell.column >= 0 && cell.row >= 0 && cell.column < coins.columns() && cell.row < coins.rows();
}

} // namespace

Course courseOn(const StageGrid& grid, float width, float height) {
    Course course;
    course.grid = grid;
    course.screenWidth = width;
    course.screenHeight = height;
    course.rightLine = width - kRightLineInset;
    course.topLine = height - kTopLineInset;
    return course;
}

Scrolled scrollAxis(const ScrollAxis& axis, float at, float mapAt, float candidate) {
    Scrolled out{candidate, mapAt, false};
    float& c = out.candidate;
    const float mapLowest = axis.screen - axis.mapLength;
    if (c > axis.highLine) {
        if (at > axis.highLine && mapAt == mapLowest) {
            c = std::min(c, axis.screen - axis.box);
        } else {
            const float would = mapAt - (c - axis.highLine);
            if (would >= mapLowest) {
                out.map = would;
                c = axis.highLine;
            } else {
                out.map = mapLowest;
                c = std::min(axis.screen + (c - axis.mapLength) - would, axis.screen - axis.box);
            }
        }
    }
    if (c < axis.lowLine) {
        if (at < axis.lowLine && out.map == axis.mapHighest) {
            out.belowFloor = c < axis.floor;
            c = std::max(c, axis.floor);
        } else {
            const float would = mapAt - (c - axis.lowLine);
            if (would > axis.mapHighest) {
                const float pushed = c - (would - axis.mapHighest);
                out.belowFloor = pushed < axis.floor;
                c = std::max(pushed, axis.floor);
                out.map = axis.mapHighest;
            } else {
                out.map = would;
                c = axis.lowLine;
            }
        }
    }
    return out;
}

Correction correct(const StageGrid& grid, const RunnerPlace& now, const SampleGrid& samples, float& cx,
                   float& cy, float mapX, float& mapY) {
    Correction done;
    const int rowsH = samples.rowsH;
    const int colsW = samples.colsW;
    int passes = 0;
    while (true) {
        if (passes == kMaxPasses) {
            mapY -= 1.0f;
            break;
        }
        ++passes;
        const float dxRel = (cx - mapX) - (now.x - now.mapX);
        const float dyRel = (cy - mapY) - (now.y - now.mapY);
        CollisionResult hit;
        const auto test = [&](int e, int f, bool checkUp, bool checkDown, bool horizontal) {
            hit = testSample(grid, now, samples, {cx, cy, mapX, mapY, dxRel, dyRel},
                             {e, f, checkUp, checkDown, horizontal});
            return hit.hit;
        };
        // A hit that cannot move the candidate would only repeat itself: the candidate stands.
        const auto take = [&] {
            const bool moved = hit.x != cx || hit.y != cy;
            cx = hit.x;
            cy = hit.y;
            return moved;
        };
        const auto vertical = [&](int e, int f) {
            if (!test(e, f, dyRel <= 0.0f, dyRel > 0.0f, false)) {
                return false;
            }
            done.stopped = true;
            if (dyRel < 0.0f) {
                done.landed = true;
            }
            return true;
        };

        bool found = false;
        if (dxRel != 0.0f) {
            const int e = dxRel > 0.0f ? colsW + 1 : 0;
            const int first = dyRel < 0.0f ? 1 : 0;
            const int last = dyRel > 0.0f ? rowsH : rowsH + 1;
            for (int f = first; f <= last && !found; ++f) {
                found = test(e, f, false, false, true);
            }
        }
        if (found) {
            if (!take()) {
                break;
            }
            continue;
        }
        if (dyRel == 0.0f) {
            break;
        }
        {
            const int f = dyRel > 0.0f ? rowsH + 1 : 0;
            const int first = dxRel < 0.0f ? 1 : 0;
            const int last = dxRel > 0.0f ? colsW : colsW + 1;
            for (int e = first; e <= last && !found; ++e) {
                found = vertical(e, f);
            }
        }
        if (found) {
            if (!take()) {
                break;
            }
            continue;
        }
        if (dxRel == 0.0f) {
            break;
        }

        // The corner: whichever edge was crossed later is the blocked move.
        const float hPen =
            penetration(dxRel > 0.0f ? cx - mapX + now.width : cx - mapX, grid.tileWidth, dxRel > 0.0f);
        const float vPen =
            penetration(dyRel > 0.0f ? cy - mapY + now.height : cy - mapY, grid.tileHeight, dyRel > 0.0f);
        const int e = dxRel > 0.0f ? colsW + 1 : 0;
        const int f = dyRel > 0.0f ? rowsH + 1 : 0;
        if (hPen == 0.0f || vPen / hPen > std::fabs(dyRel) / std::fabs(dxRel)) {
            found = test(e, f, false, false, true);
        } else {
            found = vertical(e, f);
        }
        if (!found || !take()) {
            break;
        }
    }
    return done;
}

Outcome step(const Course& course, State& state, const Input& input, float dt) {
    Outcome outcome;
    const float x = state.x;
    const float y = state.y;
    const float W = course.boxWidth;
    const float H = course.boxHeight;
    const StageGrid& grid = course.grid;

    // The jump acts in this same step; it replaces a lower upward or any downward speed.
    if (input.jump) {
        outcome.firstJump = state.jumpCount == 0;
        ++state.jumpCount;
        if (state.vy <= course.jumpSpeed) {
            state.vy = course.jumpSpeed;
        }
    }
    const RunnerPlace now{x, y, state.mapX, state.mapY, W, H};

    // Samples no more than a tile apart, and no move longer than their spacing.
    const SampleGrid samples = sampleGridFor(W, H, grid.tileWidth, grid.tileHeight);

    // Exact kinematics over the step: the sum in single precision, the gravity term in double.
    const float g = course.gravity;
    const float fall =
        static_cast<float>(static_cast<double>(y + state.vy * dt) -
                           0.5 * static_cast<double>(g) * static_cast<double>(dt) * static_cast<double>(dt));
    const Scrolled up = scrollAxis({course.screenHeight, grid.tileHeight * static_cast<float>(grid.rows), H,
                                    course.bottomLine, course.topLine, course.mapBaseY, kFloorY},
                                   y, state.mapY, limitMove(y, fall, samples.hStep));
    // The horizontal candidate moves with the speed the step before stored.
    const Scrolled across =
        scrollAxis({course.screenWidth, grid.tileWidth * static_cast<float>(grid.columns), W, course.leftLine,
                    course.rightLine, 0.0f, 0.0f},
                   x, state.mapX, limitMove(x, x + state.vx * dt, samples.wStep));

    // The new speeds, stored at the end of the step.
    float vxNext = 0.0f;
    if (input.tilt) {
        const double v =
            static_cast<double>(kTiltGain * input.tiltValue) + kTiltCarry * static_cast<double>(state.vx);
        vxNext = static_cast<float>(std::clamp(v, -kTiltTopSpeed, kTiltTopSpeed));
    } else if (input.right && !input.left) {
        vxNext = kRunSpeed;
    } else if (input.left && !input.right) {
        vxNext = -kRunSpeed;
    }
    float vyNext = state.vy - g * dt;
    // The top of the control area is the floor under the map's lowest row: coming down onto it is
    // a landing like any other, so a runner in a pit can jump out again.
    bool landed = up.belowFloor;

    float cx = across.candidate;
    float cy = up.candidate;
    float mapY = up.map;
    const Correction correction = correct(grid, now, samples, cx, cy, across.map, mapY);
    landed = landed || correction.landed;
    if (landed || correction.stopped) {
        vyNext = 0.0f;
    }
    if (landed) {
        state.jumpCount = 0;
    }
    outcome.landed = landed;

    state.x = cx;
    state.y = cy;
    state.vx = vxNext;
    state.vy = vyNext;
    state.mapX = across.map;
    state.mapY = mapY;
    return outcome;
}

bool coinCellAt(const engine::TileLayer& coins, float tileWidth, float tileHeight, double px, double py,
                CoinCell& cell) {
    return cellUnder(coins, tileWidth, tileHeight, px, py, cell);
}

int pickupCells(const engine::TileLayer& coins, const Course& course, const State& state,
                std::array<CoinCell, 6>& cells) {
    // The left edge and the vertical middle line of the box, at its bottom, middle and top.
    const float relX = state.x - state.mapX;
    const float relY = state.y - state.mapY;
    int count = 0;
    for (int i = 0; i <= 1; ++i) {
        for (int j = 0; j <= 2; ++j) {
            const double px = relX + 0.5 * static_cast<double>(course.boxWidth) * i;
            const double py = relY + 0.5 * static_cast<double>(course.boxHeight) * j;
            CoinCell& cell = cells[static_cast<std::size_t>(count)];
            if (cellUnder(coins, course.grid.tileWidth, course.grid.tileHeight, px, py, cell)) {
                ++count;
            }
        }
    }
    return count;
}

Start startOf(bool low, float tileHeight, float mapRows, float screenHeight) {
    Start start;
    const double th = tileHeight;
    float mapY = kFloorY;
    if (low) {
        mapY = static_cast<float>(static_cast<double>(kFloorY) - kLowStartDrop * th);
        start.startHeight = kLowStartTiles * tileHeight;
    } else {
        start.startHeight = kStartTiles * tileHeight;
    }
    float y = kFloorY + start.startHeight;
    // A map too short to reach the top of the screen is lifted until it does, the runner with it.
    // That lifted place is then the highest the map goes, so it does not drop back to the floor
    // at the first scroll.
    const float lowest = screenHeight - tileHeight * mapRows;
    if (mapY < lowest) {
        const float lift = lowest - mapY;
        mapY = lowest;
        y = y + lift;
        if (lowest > start.mapBaseY) {
            start.mapBaseY = lowest;
        }
    }
    start.state.x = kStartX;
    start.state.y = y;
    start.state.mapY = mapY;
    return start;
}

} // namespace runner
