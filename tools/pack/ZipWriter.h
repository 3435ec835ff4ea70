#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Zip archives of the game data, as a phone's package holds it: for the tests and benchmarks that
// read the data from an archive, and for packing it by hand (pack_data).
namespace datapack {

enum class Method { Stored, Deflated };

struct Entry {
    std::string name; ///< the path inside the archive, '/'-separated
    std::vector<std::uint8_t> bytes;
    Method method = Method::Deflated;
};

/// How a file of the data is kept: stored when it is compressed already or read in place (PNG,
/// Ogg Vorbis, the font: a phone's packager leaves those uncompressed too), deflated otherwise.
Method methodFor(std::string_view name);

/// Every file below `folder` (links followed), named by its path below it after `under`
/// ("assets/" or ""), in name order, each kept as `methodFor` says.
std::vector<Entry> folderEntries(const std::filesystem::path& folder, const std::string& under);

/// A zip archive of `entries` in their order, with no folder entries (as a phone's package) and
/// every time stamp the same, so the same entries always give the same bytes.
std::vector<std::uint8_t> zipArchive(const std::vector<Entry>& entries);

/// Writes `bytes` to `path`; false when it cannot.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace datapack
