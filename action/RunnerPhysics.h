#pragma once

#include "action/StageCollision.h"

#include <array>

namespace engine {
class TileLayer;
} // namespace engine

/// The runner's movement rules as plain functions over a small state value, apart from the stage
/// screen: the stage feeds them its fields and shows what they did (the sound, the button tints),
/// and the level checker steps them with no screen at all.
///
/// Every sum, product and conversion here is written in the order and precision the recorded
/// rounds were made with; changing one changes every replay of the action stage.
namespace runner {

/// Fixed time step of the round, whatever the frame time: 1/60 s in single precision.
constexpr float kStep = 1.0f / 60.0f;
/// The floor of the play area: the top of the control band along the screen's bottom, which is
/// also where the map's bottom edge stands at its highest.
constexpr float kFloorY = 200.0f;
/// The scroll lines the view follows the runner at: fixed from the left and the bottom, inset from
/// the right and the top of the screen.
constexpr float kLeftLine = 200.0f;
constexpr float kBottomLine = 400.0f;
constexpr float kRightLineInset = 240.0f;
constexpr float kTopLineInset = 260.0f;
/// Points per second and points per second squared.
constexpr float kJumpSpeed = 660.0f;
constexpr float kGravity = 1210.0f;
constexpr float kRunSpeed = 300.0f;
/// The tilt mode's speed: the reading times the gain, plus a share of the speed before, within
/// the top speed either way.
constexpr float kTiltGain = 1000.0f;
constexpr double kTiltCarry = 0.3;
constexpr double kTiltTopSpeed = 300.0;
/// The runner's collision box in points.
constexpr float kBoxWidth = 40.0f;
constexpr float kBoxHeight = 60.0f;
/// Jumps before a landing gives them back.
constexpr int kMaxJumps = 1;
/// Passes of the correction loop before the candidate is taken as it is.
constexpr int kMaxPasses = 10;
/// Where the runner starts, from the screen's left edge.
constexpr float kStartX = 120.0f;
/// The stages that start low: the map lowered by this many tiles and the runner this many tiles
/// above the floor (two tiles on the others).
constexpr double kLowStartDrop = 24.0;
constexpr float kLowStartTiles = 10.0f;
constexpr float kStartTiles = 2.0f;

/// What one step reads and writes: where the runner and the map stand, the runner's speeds and
/// the jumps used since the last landing.
struct State {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float mapX = 0.0f;
    float mapY = 0.0f;
    int jumpCount = 0;
};

/// What holds still through a round: the collision grid, the screen, the scroll lines, the map's
/// highest place, the runner's box, its jump speed and its gravity.
struct Course {
    StageGrid grid;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    float leftLine = kLeftLine;
    float rightLine = 0.0f;
    float bottomLine = kBottomLine;
    float topLine = 0.0f;
    float mapBaseY = kFloorY;
    float boxWidth = kBoxWidth;
    float boxHeight = kBoxHeight;
    float jumpSpeed = kJumpSpeed;
    float gravity = kGravity;
};

/// A course on a screen of `width` x `height` with its scroll lines; the rest at their defaults.
Course courseOn(const StageGrid& grid, float width, float height);

/// The input of one step.
struct Input {
    bool jump = false; ///< a jump asked for since the step before
    bool tilt = false; ///< tilt mode: `tiltValue` steers and the buttons do nothing
    float tiltValue = 0.0f;
    bool left = false; ///< the movement buttons held
    bool right = false;
};

/// What a step did that the stage shows.
struct Outcome {
    bool firstJump = false; ///< a jump from the ground (or a fall): the sound, the button tinted
    bool landed = false;    ///< the jumps came back: the jump button white again
};

/// One scroll axis, the same rule for both: the map moves between its lowest place (its far edge
/// at the screen's edge) and its highest, the runner's candidate stays between `floor` and the
/// screen's edge less its box.
struct ScrollAxis {
    float screen = 0.0f;    ///< the screen's width or height
    float mapLength = 0.0f; ///< tile size times tiles
    float box = 0.0f;       ///< the runner's width or height
    float lowLine = 0.0f;
    float highLine = 0.0f;
    float mapHighest = 0.0f; ///< the map's place furthest right or up
    float floor = 0.0f;      ///< the runner's lowest place on screen
};

/// The outcome of scrolling one axis: the runner's and the map's candidates, and whether the
/// runner's candidate went below the floor (and was put back on it).
struct Scrolled {
    float candidate = 0.0f;
    float map = 0.0f;
    bool belowFloor = false;
};

/// Follows the runner's `candidate` on one axis, where the runner stood at `at` and the map at
/// `mapAt`: past a line the map takes the move up to its limit and the runner the rest.
Scrolled scrollAxis(const ScrollAxis& axis, float at, float mapAt, float candidate);

/// What the correction loop did besides moving the candidate.
struct Correction {
    bool stopped = false; ///< a vertical hit: the vertical speed goes to 0
    bool landed = false;  ///< a vertical hit moving down
};

/// Corrects the candidate (cx, cy) with the map at (mapX, mapY) against the solid tiles, from
/// where the runner and the map stand `now`: side tests, then the corner, at most `kMaxPasses`
/// passes; a candidate still unsettled then is taken as it is, the map lowered one point.
Correction correct(const StageGrid& grid, const RunnerPlace& now, const SampleGrid& samples, float& cx,
                   float& cy, float mapX, float& mapY);

/// One movement step of `state` over `dt` seconds: the jump, gravity and the input give a
/// candidate, the view follows at the scroll lines, the candidate is corrected against the tiles.
Outcome step(const Course& course, State& state, const Input& input, float dt);

/// A coin layer's cell: column, and row from the top.
struct CoinCell {
    int column = 0;
    int row = 0;
};
/// The coin layer's cell under (px, py) relative to the map; false outside the map.
bool coinCellAt(const engine::TileLayer& coins, float tileWidth, float tileHeight, double px, double py,
                CoinCell& cell);
/// The cells the coin pickup tests for the runner of `state`, in the order it tests them (points
/// outside the map left out). Returns how many of `cells` it filled.
int pickupCells(const engine::TileLayer& coins, const Course& course, const State& state,
                std::array<CoinCell, 6>& cells);

/// Where the runner and the map start on a map of `mapRows` rows of `tileHeight` points on a
/// screen `screenHeight` tall, and the map's highest place (`mapBaseY`), which a map too short to
/// reach the top of the screen raises.
struct Start {
    State state;
    float startHeight = 0.0f; ///< the runner above the floor before any lift
    float mapBaseY = kFloorY;
};
Start startOf(bool low, float tileHeight, float mapRows, float screenHeight);

} // namespace runner
