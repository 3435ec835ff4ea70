#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Finds the game's data files by name in a list of search paths (first hit wins).
class Resources {
public:
    /// Adds a folder to search, after the ones already added.
    static void addSearchPath(std::string folder);
    static void clearSearchPaths();
    static const std::vector<std::string>& searchPaths();

    /// Full path of `name` in the first search path that has it; empty when none has it.
    /// An absolute `name` is taken as it is when the file exists.
    static std::string fullPath(std::string_view name);
    static bool exists(std::string_view name);
    /// The whole file; nothing when it is missing or unreadable.
    static std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name);
    static std::optional<std::string> readText(std::string_view name);
};

} // namespace engine
