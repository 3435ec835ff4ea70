// The tile map node: a TMX file read and one tile layer child made per layer.
#include "engine/scene/TileMap.h"

#include "engine/io/DataFaults.h"

namespace engine {

Ref<TileMap> TileMap::create(std::string_view file) {
    try {
        return createOrThrow(file);
    } catch (const TmxError& e) {
        DataFaults::report(file, std::string("tile map: ") + e.what());
        return nullptr;
    }
}

Ref<TileMap> TileMap::createOrThrow(std::string_view file) {
    return create(Tmx::load(file));
}

Ref<TileMap> TileMap::create(Tmx map) {
    return makeRef<TileMap>(std::make_shared<const Tmx>(std::move(map)));
}

TileMap::TileMap(std::shared_ptr<const Tmx> map) : map_(std::move(map)) {
    // In floats: the product of a map's side and its tile size may not fit an int.
    setContentSize({static_cast<float>(map_->width()) * static_cast<float>(map_->tileWidth()),
                    static_cast<float>(map_->height()) * static_cast<float>(map_->tileHeight())});
    int z = 0;
    for (const Tmx::Layer& layer : map_->layers()) {
        addChild(TileLayer::create(map_, layer), z++);
    }
}

Size TileMap::getMapSize() const {
    return {static_cast<float>(map_->width()), static_cast<float>(map_->height())};
}

Size TileMap::getTileSize() const {
    return {static_cast<float>(map_->tileWidth()), static_cast<float>(map_->tileHeight())};
}

TileLayer* TileMap::layer(std::string_view name) const {
    for (const Ref<Node>& child : children()) {
        auto* layer = dynamic_cast<TileLayer*>(child.get());
        if (layer != nullptr && layer->getLayerName() == name) {
            return layer;
        }
    }
    return nullptr;
}

Tmx::Properties TileMap::propertiesForGID(std::uint32_t gid) const {
    return map_->propertiesForGid(gid);
}

} // namespace engine
