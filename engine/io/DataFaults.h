#pragma once

#include "engine/base/Ref.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Faults in the game's data: a picture, sheet, map, particle file, sound or text file that is
/// missing or cannot be read. The loaders report each one here; it is written as one line to
/// the game's log that names the file (once: a fault met again every frame is not printed again) and
/// kept, so that a screen that cannot be built can say which files are to blame.
///
/// Main thread only.
class DataFaults {
public:
    struct Fault {
        std::string file; ///< the resource name at fault, as the game asked for it
        std::string line; ///< the line printed, which names the file and what is wrong
    };

    /// Writes `line` to the game's log and keeps it, unless the same line was reported before.
    static void report(std::string_view file, std::string line);
    /// Every fault reported since the start (or the last `clear()`), in order, each once.
    static const std::vector<Fault>& all();
    /// True when a fault names `file`.
    static bool names(std::string_view file);
    static void clear();
};

/// A piece of a screen that cannot be made from the game data: thrown by `required`, caught by
/// the screen's factory, which then gives no scene (the loader has already reported the fault).
class MissingData : public std::runtime_error {
public:
    explicit MissingData(std::string file)
        : std::runtime_error("cannot be made from the game data: " + file), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

/// `made` (a sprite, a button, ... made from `file`), or throws `MissingData` naming `file` when
/// it is null. For the building of a screen that cannot go on without it.
template <typename T> Ref<T> required(Ref<T> made, std::string_view file) {
    if (!made) {
        throw MissingData(std::string(file));
    }
    return made;
}

} // namespace engine
