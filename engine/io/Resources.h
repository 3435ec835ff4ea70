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
    /// While `found` is set, every name `fullPath` finds is added to it (tests gather the files a
    /// screen reads this way). Null stops it.
    static void logFoundNames(std::vector<std::string>* found);
    /// The whole file; nothing when it is missing or unreadable.
    static std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name);
    /// The whole file at `path` as it stands, searching nothing, so any thread may call it (a path
    /// found with `fullPath` on the main thread); nothing when it is missing or unreadable.
    static std::optional<std::vector<std::uint8_t>> readPath(const std::string& path);
    static std::optional<std::string> readText(std::string_view name);

    /// The resource name of a path that a data file names (a map's tileset, a sheet's atlas),
    /// joined to `folder` (the naming file's folder) and normalised: "maps" and "../tiles.png"
    /// give "tiles.png". Nothing when the path is absolute or climbs out of `root` ("" for the
    /// data folder itself, or the folder a file named by an absolute path lies in), so a data file
    /// can never make the game read a file outside the game's data.
    static std::optional<std::string> confinedName(std::string_view root, std::string_view folder,
                                                   std::string_view path);
};

} // namespace engine
