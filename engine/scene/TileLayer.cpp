// The tile layer: a map layer's GIDs and flags by cell, tiles set, and drawn from the tilesets.
#include "engine/scene/TileLayer.h"

#include "engine/core/View.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

// floor(value / step) as an index clamped to [low, high], safe for any float.
int clampedIndex(float value, float step, int low, int high) {
    double i = std::floor(static_cast<double>(value) / static_cast<double>(step));
    return static_cast<int>(std::clamp(i, static_cast<double>(low), static_cast<double>(high)));
}

} // namespace

Ref<TileLayer> TileLayer::create(std::shared_ptr<const Tmx> map, const Tmx::Layer& layer) {
    return makeRef<TileLayer>(std::move(map), layer);
}

TileLayer::TileLayer(std::shared_ptr<const Tmx> map, const Tmx::Layer& layer)
    : map_(std::move(map)), name_(layer.name), columns_(layer.width),
      rows_(layer.height), tileSize_{static_cast<float>(map_->tileWidth()),
                                     static_cast<float>(map_->tileHeight())},
      layerOpacity_(std::clamp(layer.opacity, 0.0f, 1.0f)), tiles_(layer.tiles) {
    setName(layer.name);
    setVisible(layer.visible);
    setContentSize(
        {tileSize_.width * static_cast<float>(columns_), tileSize_.height * static_cast<float>(rows_)});
}

std::uint32_t TileLayer::rawAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return 0;
    }
    return tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
}

std::uint32_t TileLayer::getTileGIDAt(int column, int row) const {
    return rawAt(column, row) & ~Tmx::kFlipMask;
}

std::uint32_t TileLayer::getTileGIDAt(Vec2 tileCoordinate) const {
    return getTileGIDAt(static_cast<int>(std::clamp(tileCoordinate.x, -1.0f, static_cast<float>(columns_))),
                        static_cast<int>(std::clamp(tileCoordinate.y, -1.0f, static_cast<float>(rows_))));
}

std::uint32_t TileLayer::getTileFlagsAt(int column, int row) const {
    return rawAt(column, row) & Tmx::kFlipMask;
}

void TileLayer::setTileGID(std::uint32_t gid, int column, int row) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return;
    }
    tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)] = gid;
}

void TileLayer::setTileGID(std::uint32_t gid, Vec2 tileCoordinate) {
    setTileGID(gid, static_cast<int>(std::clamp(tileCoordinate.x, -1.0f, static_cast<float>(columns_))),
               static_cast<int>(std::clamp(tileCoordinate.y, -1.0f, static_cast<float>(rows_))));
}

Vec2 TileLayer::getPositionAt(int column, int row) const {
    return {static_cast<float>(column) * tileSize_.width,
            static_cast<float>(rows_ - 1 - row) * tileSize_.height};
}

const Texture* TileLayer::pictureOf(std::size_t tilesetIndex) const {
    if (!picturesLoaded_) {
        picturesLoaded_ = true;
        for (const Tmx::Tileset& ts : map_->tilesets()) {
            pictures_.emplace_back(ts.image.empty() ? nullptr : TextureCache::shared().addImage(ts.image));
        }
    }
    return tilesetIndex < pictures_.size() ? pictures_[tilesetIndex].get() : nullptr;
}

void TileLayer::draw(DrawList& list, const Affine& nodeToWorld, float opacity) {
    const View& view = View::shared();
    Rect screen(view.visibleOrigin(), view.visibleSize());
    drawTiles(list, nodeToWorld, opacity, nodeToWorld.inverse().applyRect(screen));
}

std::size_t TileLayer::drawTiles(DrawList& list, const Affine& nodeToWorld, float opacity,
                                 const Rect& visibleInNode) const {
    const auto& tilesets = map_->tilesets();
    if (columns_ == 0 || rows_ == 0 || tilesets.empty() || tileSize_.width <= 0 || tileSize_.height <= 0) {
        return 0;
    }
    // A tileset's tiles may be bigger than the map's cells; they grow up and to the right from
    // the cell's bottom-left corner, so the search reaches that much further left and down.
    float reachW = 0.0f;
    float reachH = 0.0f;
    for (const Tmx::Tileset& ts : tilesets) {
        reachW = std::max(reachW, static_cast<float>(ts.tileWidth));
        reachH = std::max(reachH, static_cast<float>(ts.tileHeight));
    }
    int c0 = clampedIndex(visibleInNode.minX() - reachW, tileSize_.width, 0, columns_ - 1);
    int c1 = clampedIndex(visibleInNode.maxX(), tileSize_.width, -1, columns_ - 1);
    int b0 = clampedIndex(visibleInNode.minY() - reachH, tileSize_.height, 0, rows_ - 1);
    int b1 = clampedIndex(visibleInNode.maxY(), tileSize_.height, -1, rows_ - 1);

    const Color4 tint = drawTint(getColor(), opacity * layerOpacity_);
    std::size_t drawn = 0;
    for (int b = b1; b >= b0; --b) {
        const int row = rows_ - 1 - b;
        for (int column = c0; column <= c1; ++column) {
            const std::uint32_t raw = rawAt(column, row);
            const Tmx::Tileset* ts = map_->tilesetFor(raw);
            if (ts == nullptr || ts->columns <= 0) {
                continue;
            }
            const Texture* picture = pictureOf(static_cast<std::size_t>(ts - tilesets.data()));
            if (picture == nullptr || picture->width() <= 0 || picture->height() <= 0) {
                continue;
            }
            const float x0 = static_cast<float>(column) * tileSize_.width;
            const float y0 = static_cast<float>(b) * tileSize_.height;
            const auto w = static_cast<float>(ts->tileWidth);
            const auto h = static_cast<float>(ts->tileHeight);
            // Only tiles that cover part of the visible area, not those that merely touch it.
            if (x0 >= visibleInNode.maxX() || x0 + w <= visibleInNode.minX() || y0 >= visibleInNode.maxY() ||
                y0 + h <= visibleInNode.minY()) {
                continue;
            }
            // The tile's place in its picture, in 64 bits: a tileset that does not say how many
            // tiles it has may be handed any GID. A tile outside the picture is not drawn.
            const std::uint32_t id = (raw & ~Tmx::kFlipMask) - ts->firstGid;
            const auto columns = static_cast<std::uint32_t>(ts->columns);
            const std::int64_t px = ts->margin + std::int64_t{id % columns} * (ts->tileWidth + ts->spacing);
            const std::int64_t py = ts->margin + std::int64_t{id / columns} * (ts->tileHeight + ts->spacing);
            if (px + ts->tileWidth > picture->width() || py + ts->tileHeight > picture->height()) {
                continue;
            }
            const auto sx = static_cast<float>(px);
            const auto sy = static_cast<float>(py);
            const float u0 = sx / static_cast<float>(picture->width());
            const float u1 = (sx + w) / static_cast<float>(picture->width());
            const float v0 = sy / static_cast<float>(picture->height());
            const float v1 = (sy + h) / static_cast<float>(picture->height());

            // Corners bottom-left, bottom-right, top-right, top-left, each as a corner of the
            // source picture (0 = left/top, 1 = right/bottom). The map stores a tile as turned by
            // a diagonal flip first, then the horizontal and vertical flips, so a screen corner
            // finds its source corner by undoing them in the reverse order.
            const Vec2 place[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
            int corner[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            Vertex quad[4];
            for (int i = 0; i < 4; ++i) {
                int& cx = corner[i][0];
                int& cy = corner[i][1];
                if (raw & Tmx::kFlipVertical) {
                    cy = 1 - cy;
                }
                if (raw & Tmx::kFlipHorizontal) {
                    cx = 1 - cx;
                }
                if (raw & Tmx::kFlipDiagonal) {
                    std::swap(cx, cy);
                }
                Vec2 p = nodeToWorld.apply(place[i]);
                quad[i] = {p.x, p.y, cx ? u1 : u0, cy ? v1 : v0, tint};
            }
            list.addQuad(picture, quad);
            ++drawn;
        }
    }
    return drawn;
}

} // namespace engine
