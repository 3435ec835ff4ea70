#pragma once

#include <string_view>

namespace engine {

/// The game's log, one line at a time: on a phone the Android log under the tag "main" (a phone
/// throws stderr away), elsewhere stderr, the line as it is, a debug line after its tag ("main:
/// native library started"), as the Android log shows it beside the tag. The line needs no newline.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    static void write(Level level, std::string_view line);
    /// The tag the game's lines carry in the Android log.
    static constexpr const char* kTag = "main";
};

} // namespace engine
