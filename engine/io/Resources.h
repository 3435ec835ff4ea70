#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_RWops;

namespace engine {

/// The one reader of the game's data: finds a file by name in a list of search places (first hit
/// wins), each a folder or a zip archive, read through PhysicsFS. A desktop checkout or install
/// reads a folder; a phone reads its package, a zip holding the data under `assets/`.
///
/// Every function may be called from any thread; search places are added and cleared while no
/// other thread reads.
class Resources {
public:
    /// Adds a folder or a zip archive to search, after the ones already added. An archive with an
    /// `assets` folder at its root (as a phone's package holds its data) is searched there, any
    /// other at its root. False, after one line in the game's log, when it is neither.
    static bool addSearchPath(std::string folderOrArchive);
    static void clearSearchPaths();
    static const std::vector<std::string>& searchPaths();

    /// Where `name` lies in the first search place that has it, for `readLocated` and
    /// `openLocated`; empty when none has it. Names are resource names ("maps/stage_1.tmx"); one
    /// that climbs ("../x") is never found. An absolute `name` is a file of its own, taken as it
    /// is when it exists (tests and tools name files outside the data that way).
    static std::string locate(std::string_view name);
    static bool exists(std::string_view name);
    /// While `found` is set, every name `locate` finds is added to it (tests gather the files a
    /// screen reads this way). Null stops it.
    static void logFoundNames(std::vector<std::string>* found);

    /// The whole file; nothing when it is missing, unreadable or a broken entry of an archive.
    static std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name);
    static std::optional<std::string> readText(std::string_view name);
    /// The whole of what `locate` found (a worker thread reads a name found on the main thread).
    static std::optional<std::vector<std::uint8_t>> readLocated(const std::string& where);
    /// A stream over what `locate` found, read as it is consumed (music plays this way, never
    /// read whole); null when it cannot be opened. The caller closes it (or hands it to SDL to).
    static SDL_RWops* openLocated(const std::string& where);

    /// The whole file at `path` in the machine's own file system, not the game data (the
    /// desktop player's own files: the settings store's copy a recording keeps).
    static std::optional<std::vector<std::uint8_t>> readPath(const std::string& path);

    /// The resource name of a path that a data file names (a map's tileset, a sheet's atlas),
    /// joined to `folder` (the naming file's folder) and normalised: "maps" and "../tiles.png"
    /// give "tiles.png". Nothing when the path is absolute or climbs out of `root` ("" for the
    /// data folder itself, or the folder a file named by an absolute path lies in), so a data file
    /// can never make the game read a file outside the game's data.
    static std::optional<std::string> confinedName(std::string_view root, std::string_view folder,
                                                   std::string_view path);
};

} // namespace engine
