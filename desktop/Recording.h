#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// One live input as it reaches the game: the finger in design points, the back key, the jump
/// zone and pause corner presses, the move to the background and back, and the tilt.
struct PlayerInput {
    enum class Kind { Press, Move, Release, Back, Jump, Pause, Background, Tilt, Wheel };
    Kind kind = Kind::Press;
    /// Back, Jump, Pause: pressed (true) or released; Background: into it (true) or back.
    bool down = true;
    /// Press, Move, Release, Wheel: where, in design points.
    engine::Vec2 at;
    /// Tilt: the accelerometer's x from this step on, in g.
    double tilt = 0.0;
    /// Wheel: how far the mouse wheel turned, positive away from the user.
    float notches = 0.0f;
};

/// A recorded run (`--record`): the options it ran with, its seed and clock, the settings store
/// it started from, how many steps it took, and every live input with the step it came before.
/// Played back (`--replay`) it reaches the same frames bit for bit.
///
/// The file is text, one item a line: "coincascade recording 1", then "arg ...", "seed N",
/// "time T", "store HEX|none", "store-wal HEX|none", "steps N", "input STEP KIND ...", "end".
struct Recording {
    std::vector<std::string> args;
    std::uint32_t seed = 0;
    std::int64_t time = 0;
    /// The settings store's file and its write-ahead log as they were at the start (none: no file).
    std::optional<std::vector<std::uint8_t>> store;
    std::optional<std::vector<std::uint8_t>> storeWal;
    int steps = 0;
    std::vector<std::pair<int, PlayerInput>> inputs;

    /// Writes the file; false with `error` set when it cannot.
    bool save(const std::string& path, std::string& error) const;
    /// Reads a file written by save(); none with `error` naming the file and line when it is not one.
    static std::optional<Recording> load(const std::string& path, std::string& error);
};
