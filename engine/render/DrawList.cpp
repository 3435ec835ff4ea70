/*
 * Recolours a recorded list, cuts off its tail and finds quads that hide everything under them.
 * All of it but the recolouring leans on the layout `addQuad` builds: four vertices in a row and
 * six indices per quad, the first index naming the first corner. `lastCover` gives an index
 * position that `tail` takes as its start, so the two together drop what cannot be seen.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

void DrawList::darken(std::uint8_t keep) {
    const auto scale = [keep](std::uint8_t c) {
        // Adding 127 before dividing rounds to nearest: 3 at `keep` 128 gives (384 + 127) / 255 =
        // 2, where plain division gives 1. A `keep` of 255 leaves each value as it was.
        return static_cast<std::uint8_t>((static_cast<unsigned>(c) * keep + 127u) / 255u);
    };
    for (Vertex& v : vertices_) {
        v.color.r = scale(v.color.r);
        v.color.g = scale(v.color.g);
        v.color.b = scale(v.color.b);
    }
}

DrawList DrawList::tail(std::uint32_t firstIndex) const {
    DrawList part;
    if (firstIndex >= indices_.size()) {
        return part;
    }
    // Quads append their corners and their indices together, so the tail's corners are the
    // vertices from its first quad's first corner on.
    const std::uint32_t firstVertex = indices_[firstIndex];
    part.vertices_.assign(vertices_.begin() + firstVertex, vertices_.end());
    part.indices_.reserve(indices_.size() - firstIndex);
    for (std::size_t i = firstIndex; i < indices_.size(); ++i) {
        // Indices are rebased on the shortened vertex array: cutting at index 6 of a list of quads
        // makes `firstVertex` 4, so 4, 5, 6 become 0, 1, 2.
        part.indices_.push_back(indices_[i] - firstVertex);
    }
    for (const DrawBatch& batch : batches_) {
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        if (end <= firstIndex) {
            continue;
        }
        // A batch that straddles the cut keeps only its later part: indices 0 to 18 cut at 12
        // become a batch at 0 with 6 indices.
        const std::uint32_t from = std::max(batch.firstIndex, firstIndex);
        part.batches_.push_back({batch.texture, from - firstIndex, end - from, batch.blend});
    }
    return part;
}

bool DrawList::covers(const DrawBatch& batch, std::uint32_t first, const Rect& area) const {
    if (batch.blend != BlendMode::Alpha || (batch.texture != nullptr && !batch.texture->isOpaque())) {
        return false;
    }
    // One index lookup is enough because a quad's corners lie side by side in `vertices_`.
    const Vertex* c = vertices_.data() + indices_[first];
    bool opaque = true;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int k = 0; k < 4; ++k) {
        opaque = opaque && c[k].color.a == 255;
        minX = std::min(minX, c[k].x);
        maxX = std::max(maxX, c[k].x);
        minY = std::min(minY, c[k].y);
        maxY = std::max(maxY, c[k].y);
    }
    // Upright: each corner on the bounding box's corners, so the quad fills the box.
    const bool upright = (c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[2].y == c[3].y) ||
                         (c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y);
    return opaque && upright && minX <= area.minX() && minY <= area.minY() && maxX >= area.maxX() &&
           maxY >= area.maxY();
}

std::uint32_t DrawList::lastCover(const Rect& area) const {
    std::uint32_t cover = 0;
    for (const DrawBatch& batch : batches_) {
        for (std::uint32_t i = batch.firstIndex; i + 6 <= batch.firstIndex + batch.indexCount; i += 6) {
            if (covers(batch, i, area)) {
                // Later quads overwrite earlier finds. A result of 0 can also mean that the first
                // quad covers; either way `tail(0)` keeps the whole list, and `startsWithCover`
                // tells the two apart.
                cover = i;
            }
        }
    }
    return cover;
}

bool DrawList::startsWithCover(const Rect& area) const {
    return !batches_.empty() && batches_.front().indexCount >= 6 &&
           covers(batches_.front(), batches_.front().firstIndex, area);
}

} // namespace engine
