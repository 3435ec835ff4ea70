#pragma once

#include "engine/io/Tmx.h"
#include "engine/scene/Node.h"
#include "engine/scene/TileLayer.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A tile map node from a TMX file: one `TileLayer` child per tile layer of the file, in file
/// order (z 0, 1, 2, ...). The content size is the map's size in points; the anchor is (0, 0).
class TileMap : public Node {
public:
    /// The map `file` (a resource name), or null after the error is written to the game's log.
    [[nodiscard]] static Ref<TileMap> create(std::string_view file);
    /// The same, but a missing or malformed file throws `TmxError` naming the file and the fault.
    [[nodiscard]] static Ref<TileMap> createOrThrow(std::string_view file);
    /// A map node from already read data.
    [[nodiscard]] static Ref<TileMap> create(Tmx map);

    explicit TileMap(std::shared_ptr<const Tmx> map);

    /// Columns and rows, as a size.
    Size getMapSize() const;
    /// One tile's size in points.
    Size getTileSize() const;
    /// The layer named `name`, or null. Borrowed from this node's children.
    TileLayer* layer(std::string_view name) const;
    /// The properties of a GID's tile in its tileset (flip bits ignored); empty when none.
    Tmx::Properties propertiesForGID(std::uint32_t gid) const;
    const Tmx& data() const { return *map_; }

private:
    std::shared_ptr<const Tmx> map_;
};

} // namespace engine
