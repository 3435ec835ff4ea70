#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// One live input as it reaches the game: the finger in design points, the back key, the jump
/// zone and pause corner presses, the move to the background and back, and the tilt.
struct PlayerInput {
    enum class Kind { Press, Move, Release, Back, Jump, Pause, Background, Tilt, Wheel, Resize };
    Kind kind = Kind::Press;
    /// Back, Jump, Pause: pressed (true) or released; Background: into it (true) or back.
    bool down = true;
    /// Press, Move, Release, Wheel: where, in design points.
    engine::Vec2 at;
    /// Tilt: the accelerometer's x from this step on, in g.
    double tilt = 0.0;
    /// Wheel: how far the mouse wheel turned, positive away from the user.
    float notches = 0.0f;
    /// Resize: the window's new size in pixels, each 1..kMaxFramePixels (the screen on view is laid
    /// out again for it, so a replay must see it at the same step).
    int width = 0;
    int height = 0;
    static constexpr int kMaxFramePixels = 8192;
};

/// A recorded run (`--record`): the options it ran with, its seed and clock, the settings store
/// it started from, how many steps it took, and every live input with the step it came before.
/// Played back (`--replay`) it reaches the same frames bit for bit.
///
/// The file is text, one item a line: "coincascade recording 1", then "arg ...", "seed N",
/// "time T", "store HEX|none", "store-wal HEX|none", "steps N", "input STEP KIND ...", "end".
/// A file someone sends is data, never a command: it may carry only the options that shape the
/// game (CommandLine::recordable), a clock inside the one --time takes, at most kMaxSteps steps
/// and at most kMaxBytes bytes; anything else is refused with a line naming it.
struct Recording {
    /// A day of play at 60 steps a second: far beyond any session worth replaying, and a replay
    /// that is sure to end.
    static constexpr int kMaxSteps = 24 * 60 * 60 * 60;
    /// The whole file, its starting store written out in hex: about thirty hours of dragging a
    /// finger without a pause.
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{64} << 20;

    std::vector<std::string> args;
    std::uint32_t seed = 0;
    std::int64_t time = 0;
    /// The settings store's file and its write-ahead log as they were at the start (none: no file).
    std::optional<std::vector<std::uint8_t>> store;
    std::optional<std::vector<std::uint8_t>> storeWal;
    int steps = 0;
    std::vector<std::pair<int, PlayerInput>> inputs;
    /// False when the file stops before its "end" line: its player was stopped mid-run, and it
    /// replays up to the last step it wrote down.
    bool complete = true;

    /// Writes the file; false with `error` set when it cannot.
    bool save(const std::string& path, std::string& error) const;
    /// Reads a file written by save() or a RecordingWriter; none with `error` naming the file (and
    /// the line) when it is not one or carries what a recording may not.
    static std::optional<Recording> load(const std::string& path, std::string& error);
    /// As load(), from the file's text; `name` names it in errors.
    static std::optional<Recording> parse(std::string_view text, const std::string& name, std::string& error);
};

/// Writes a recording while its run goes on: the head (options, seed, clock, store) when opened,
/// each input as it happens, and the steps run so far kept up to date in place, so a player
/// killed or crashed mid-run still leaves a recording that replays to where it ended.
class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    /// Creates (or empties) `path` and writes `head`'s options, seed, clock and store; its steps
    /// and inputs are left out. False with `error` set when the file cannot be written.
    bool open(const std::string& path, const Recording& head, std::string& error);
    /// One live input, before step `step` (0: before the first). Past kMaxSteps nothing more is
    /// written down.
    void add(int step, const PlayerInput& input);
    /// The steps run so far.
    void setSteps(int steps);
    /// Writes the last step count and "end" and closes the file; false with `error` set when any
    /// write of the recording failed.
    bool finish(std::string& error);

    int steps() const { return steps_; }
    std::size_t inputs() const { return inputs_; }

private:
    bool writeAt(std::string_view text, long long offset);

    std::string path_;
    int fd_ = -1;
    long long end_ = 0;
    long long stepsAt_ = 0;
    int steps_ = 0;
    std::size_t inputs_ = 0;
    bool failed_ = false;
};
