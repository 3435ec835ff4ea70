#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A tile map that cannot be read: the message names the file and what is wrong.
class TmxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An orthogonal tile map in the TMX format, read into plain data (no drawing here; `TileMap`
/// makes nodes from it).
///
/// Supported: tilesets inline or in a ".tsx" file, per-tile properties, layer data as CSV, as
/// base64 (plain, zlib or gzip) or as one <tile gid=".."/> element per cell. Object groups,
/// image layers and map-level properties are skipped. Infinite (chunked) maps are refused.
class Tmx {
public:
    /// The top three bits of a stored GID: flipped horizontally, vertically, diagonally.
    static constexpr std::uint32_t kFlipHorizontal = 0x80000000u;
    static constexpr std::uint32_t kFlipVertical = 0x40000000u;
    static constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr std::uint32_t kFlipMask = kFlipHorizontal | kFlipVertical | kFlipDiagonal;

    using Properties = std::map<std::string, std::string>;

    struct Tileset {
        std::uint32_t firstGid = 1;
        std::string name;
        int tileWidth = 0;  ///< pixels
        int tileHeight = 0; ///< pixels
        int spacing = 0;    ///< pixels between tiles in the picture
        int margin = 0;     ///< pixels around the tiles in the picture
        int tileCount = 0;  ///< 0 when the file does not say
        int columns = 0;    ///< tiles per row of the picture (computed when the file does not say)
        /// The picture as a resource name: its path joined to the folder of the file that names
        /// it (the map, or the ".tsx" file).
        std::string image;
        int imageWidth = 0;  ///< pixels
        int imageHeight = 0; ///< pixels
        /// Properties by local tile id (GID - firstGid).
        std::map<std::uint32_t, Properties> tileProperties;
    };

    struct Layer {
        std::string name;
        int width = 0;  ///< tiles
        int height = 0; ///< tiles
        bool visible = true;
        float opacity = 1.0f;
        /// Stored GIDs with their flip bits, row by row from the top.
        std::vector<std::uint32_t> tiles;

        /// The GID at (column, row), rows counted from the top, flip bits masked off;
        /// 0 outside the layer.
        std::uint32_t gidAt(int column, int row) const;
        /// The GID at (column, row) as stored, flip bits kept; 0 outside the layer.
        std::uint32_t rawAt(int column, int row) const;
    };

    /// Reads the map `name` through `Resources` (an absolute path also works).
    /// Throws `TmxError` on a missing or malformed file.
    static Tmx load(std::string_view name);
    /// Reads a map from `xml`; `name` gives the folder that external tilesets and pictures are
    /// found relative to, and appears in error messages.
    static Tmx parse(std::string_view xml, std::string_view name);

    int width() const { return width_; }           ///< tiles
    int height() const { return height_; }         ///< tiles
    int tileWidth() const { return tileWidth_; }   ///< pixels
    int tileHeight() const { return tileHeight_; } ///< pixels
    const std::string& name() const { return name_; }
    const std::vector<Tileset>& tilesets() const { return tilesets_; }
    const std::vector<Layer>& layers() const { return layers_; }

    /// The tile layer called `name`, or null. Valid while this map lives.
    const Layer* layer(std::string_view name) const;
    /// The tileset a GID (flip bits allowed) belongs to, or null for 0 or an unknown GID.
    const Tileset* tilesetFor(std::uint32_t gid) const;
    /// The properties of a GID's tile in its tileset; empty when it has none.
    Properties propertiesForGid(std::uint32_t gid) const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::vector<Tileset> tilesets_; // by rising firstGid
    std::vector<Layer> layers_;
};

} // namespace engine
