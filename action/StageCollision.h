#pragma once

#include "action/StageTileFlags.h"

namespace engine {
class TileLayer;
} // namespace engine

/// The collision rules of the action stage as plain functions over the map's collision layer.
///
/// Positions are design points, y up. The map's position is its bottom-left corner on screen; map
/// rows are counted from the top as the map file counts them. Every value is single precision.
namespace runner {

/// The outcome of testing one sample point: whether it hit a solid tile, and the runner's
/// candidate position after the correction (unchanged when nothing was hit).
struct CollisionResult {
    bool hit = false;
    float x = 0.0f;
    float y = 0.0f;
};

/// The collision layer and what its tiles are, as the tests read them. Borrowed: the layer and
/// the flags must outlive every test made with this grid.
struct StageGrid {
    const engine::TileLayer* layer = nullptr;
    const StageTileFlags* flags = nullptr;
    int columns = 0;
    int rows = 0;
    float tileWidth = 0.0f;  ///< points
    float tileHeight = 0.0f; ///< points
};

/// Where the runner and the map stand at the start of the step, and the runner's box.
struct RunnerPlace {
    float x = 0.0f;
    float y = 0.0f;
    float mapX = 0.0f;
    float mapY = 0.0f;
    float width = 40.0f;
    float height = 60.0f;
};

/// The sample points on the edges of the runner's box: rows 0 .. rowsH + 1 and columns
/// 0 .. colsW + 1, never more than one tile apart (hStep, wStep).
struct SampleGrid {
    int rowsH = 0;
    int colsW = 0;
    float hStep = 0.0f;
    float wStep = 0.0f;
};

/// The sample grid of a box of `width` x `height` over tiles of `tileWidth` x `tileHeight`.
SampleGrid sampleGridFor(float width, float height, float tileWidth, float tileHeight);
/// Offset of sample column `e` from the box's left edge; the last column is exactly `width`.
float sampleOffset(int e, int colsW, float width);
/// Height of sample row `f` above the box's bottom; the last row is exactly `height`.
float sampleHeight(int f, int rowsH, float height);

/// The candidate of a step: the runner at (x, y) with the map at (mapX, mapY), and the move
/// (dx, dy) relative to the map from where both stand now.
struct Candidate {
    float x = 0.0f;
    float y = 0.0f;
    float mapX = 0.0f;
    float mapY = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

/// Which sample of the box is tested and how. `checkUp` asks whether one-way "up_collision" tiles
/// carry the runner (moving down or level), `checkDown` whether "down_collision" tiles stop it
/// (moving up). `horizontal` picks the side the correction moves: x for a horizontal side or
/// corner test, y for a vertical one.
struct SampleTest {
    int e = 0;
    int f = 0;
    bool checkUp = false;
    bool checkDown = false;
    bool horizontal = false;
};

/// Tests sample (test.e, test.f) of the sample grid `samples` of the runner's box placed at the
/// candidate; `now` is where the runner and the map stand at the start of the step.
CollisionResult testSample(const StageGrid& grid, const RunnerPlace& now, const SampleGrid& samples,
                           const Candidate& at, const SampleTest& test);

} // namespace runner
