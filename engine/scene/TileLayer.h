#pragma once

#include "engine/io/Tmx.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// One tile layer of a `TileMap`: a grid of GIDs drawn from the map's tilesets.
///
/// Tile coordinates are (column, row) with rows counted from the top, as in the map file; in node
/// space (y up) row r covers y from (rows - 1 - r) * tileHeight to (rows - r) * tileHeight.
/// The content size is the layer's size in points (one point a picture pixel).
/// GIDs handed out have their flip bits masked off; the flips are kept for drawing.
class TileLayer : public Node {
public:
    /// A layer node for `layer` of `map`; the map data is shared with the `TileMap` and its other
    /// layers (tilesets and properties), the GIDs are this node's own copy.
    [[nodiscard]] static Ref<TileLayer> create(std::shared_ptr<const Tmx> map, const Tmx::Layer& layer);

    TileLayer(std::shared_ptr<const Tmx> map, const Tmx::Layer& layer);

    const std::string& getLayerName() const { return name_; }
    /// Columns and rows.
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    /// The map's tile size in points.
    Size getMapTileSize() const { return tileSize_; }

    /// The GID at (column, row), flip bits masked off; 0 for an empty cell or outside the layer.
    std::uint32_t getTileGIDAt(int column, int row) const;
    /// The same with the tile coordinate as (x = column, y = row from the top), truncated.
    std::uint32_t getTileGIDAt(Vec2 tileCoordinate) const;
    /// The flip bits (`Tmx::kFlip...`) stored with the tile at (column, row).
    std::uint32_t getTileFlagsAt(int column, int row) const;
    /// Puts `gid` (flip bits allowed) at (column, row); 0 clears the cell. Ignored outside the layer.
    void setTileGID(std::uint32_t gid, int column, int row);
    void setTileGID(std::uint32_t gid, Vec2 tileCoordinate);
    /// Bottom-left corner of the cell (column, row) in node space, in points.
    Vec2 getPositionAt(int column, int row) const;

    /// Draws the tiles whose cells meet the visible area of the screen.
    void draw(DrawList& list, const Affine& nodeToWorld, float opacity) override;
    /// Adds a quad for each non-empty tile whose cell meets `visibleInNode` (a rectangle in node
    /// space). Tiles whose tileset has no picture are skipped. Returns the number of quads added.
    std::size_t drawTiles(DrawList& list, const Affine& nodeToWorld, float opacity,
                          const Rect& visibleInNode) const;

private:
    std::uint32_t rawAt(int column, int row) const;
    const Texture* pictureOf(std::size_t tilesetIndex) const;

    std::shared_ptr<const Tmx> map_;
    std::string name_;
    int columns_ = 0;
    int rows_ = 0;
    Size tileSize_;
    float layerOpacity_ = 1.0f;
    std::vector<std::uint32_t> tiles_;
    // The tilesets' pictures, looked up once on first draw (null for one that is missing) and
    // held so they live as long as the layer.
    mutable std::vector<Ref<Texture>> pictures_;
    mutable bool picturesLoaded_ = false;
};

} // namespace engine
