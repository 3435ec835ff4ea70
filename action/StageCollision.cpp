// The action stage's collision rules: the grid of sample points over a box and where each lies.
#include "action/StageCollision.h"

#include "engine/scene/TileLayer.h"

#include <cmath>

namespace runner {

namespace {

// ceil(size / tile) - 1: the inner sample lines the box needs so that no two are more than a tile
// apart.
int innerLines(float size, float tile) {
    const float share = size / tile;
    const float whole = std::floor(share);
    return static_cast<int>(whole) - (whole == share ? 1 : 0);
}

} // namespace

SampleGrid sampleGridFor(float width, float height, float tileWidth, float tileHeight) {
    SampleGrid grid;
    grid.rowsH = innerLines(height, tileHeight);
    grid.colsW = innerLines(width, tileWidth);
    grid.hStep = height / static_cast<float>(grid.rowsH + 1);
    grid.wStep = width / static_cast<float>(grid.colsW + 1);
    return grid;
}

float sampleOffset(int e, int colsW, float width) {
    return e == colsW + 1 ? width : (width / static_cast<float>(colsW + 1)) * static_cast<float>(e);
}

float sampleHeight(int f, int rowsH, float height) {
    return f == rowsH + 1 ? height : (height / static_cast<float>(rowsH + 1)) * static_cast<float>(f);
}

CollisionResult testSample(const StageGrid& grid, const RunnerPlace& now, const SampleGrid& samples,
                           const Candidate& at, const SampleTest& test) {
    const float x = at.x;
    const float y = at.y;
    const float mapX = at.mapX;
    const float mapY = at.mapY;
    const float dx = at.dx;
    const float dy = at.dy;
    const int e = test.e;
    const int f = test.f;
    const int colsW = samples.colsW;
    const int rowsH = samples.rowsH;
    const bool checkUp = test.checkUp;
    const bool checkDown = test.checkDown;
    const CollisionResult miss{false, x, y};
    const float tw = grid.tileWidth;
    const float th = grid.tileHeight;
    const float W = now.width;
    const float H = now.height;
    const float o = sampleOffset(e, colsW, W);
    const float t = sampleHeight(f, rowsH, H);
    const float v = y - mapY;
    const float D = x - mapX;

    // In tiles from the map's bottom-left corner. A point exactly on the box's top or right edge
    // belongs to the tile inside the box.
    const float ry = (v + t) / th;
    const float cxr = (D + o) / tw;
    const float rowFloor = std::floor(ry);
    const float colFloor = std::floor(cxr);
    int row = grid.rows - 1 - static_cast<int>(rowFloor);
    if (f == rowsH + 1 && rowFloor == ry) {
        row += 1;
    }
    int column = static_cast<int>(colFloor);
    if (e == colsW + 1 && colFloor == cxr) {
        column -= 1;
    }
    if (row < 0 || column < 0 || row > grid.rows - 1 || column > grid.columns - 1) {
        return miss;
    }

    const std::uint8_t flags = grid.flags->flagsOf(grid.layer->getTileGIDAt(column, row));
    if ((flags & StageTileFlags::kHasProperties) == 0) {
        return miss;
    }
    const float mx = now.mapX;
    const float my = now.mapY;
    bool solid = false;
    if (checkUp && (flags & StageTileFlags::kUpSolid) != 0 &&
        now.y >= my + th * (std::floor(v / th) + 1.0f)) {
        solid = true;
    } else if (checkDown && (flags & StageTileFlags::kDownSolid) != 0 &&
               now.y + H <= my + th * std::floor((v + H) / th)) {
        solid = true;
    } else if ((flags & StageTileFlags::kSolid) != 0) {
        solid = true;
    }
    if (!solid) {
        return miss;
    }

    const float relX = now.x - mx;
    const float relY = now.y - my;
    if (test.horizontal) {
        // The sample goes to the blocking tile's near edge; the vertical part of the move is cut
        // in the same ratio as the horizontal part.
        const float nx = (colFloor + (dx > 0.0f ? 0.0f : 1.0f)) * tw - o + mapX;
        const float d = D - relX;
        if (d == 0.0f) {
            return {true, nx, now.y};
        }
        const float c = (nx - mapX) - relX;
        if (c == 0.0f) {
            return {true, nx, y};
        }
        return {true, nx, now.y + c * (y - now.y) / d};
    }
    const float ny = (rowFloor + (dy > 0.0f ? 0.0f : 1.0f)) * th - t + mapY;
    const float d = v - relY;
    if (d == 0.0f) {
        return {true, now.x + mapX - mx, ny};
    }
    const float c = (ny - mapY) - relY;
    if (c == 0.0f) {
        return {true, x, ny};
    }
    return {true, relX + mapX + c * (D - relX) / d, ny};
}

} // namespace runner
