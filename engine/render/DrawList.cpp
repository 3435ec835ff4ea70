// The draw list's queries: quad bounds, covering quads, hidden quads dropped, and the drawn area.
#include "engine/render/DrawList.h"

#include "engine/core/Assert.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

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
    // Every quad adds six indices (two triangles), so a quad starts at a multiple of six.
    ENGINE_ASSERT(firstIndex % 6 == 0, "tail: firstIndex must start a quad");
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
        part.indices_.push_back(indices_[i] - firstVertex);
    }
    for (const DrawBatch& batch : batches_) {
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        if (end <= firstIndex) {
            continue;
        }
        const std::uint32_t from = std::max(batch.firstIndex, firstIndex);
        part.batches_.push_back({batch.texture, from - firstIndex, end - from, batch.blend});
    }
    return part;
}

Rect quadBounds(const Vertex* c) {
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, c[k].x);
        maxX = std::max(maxX, c[k].x);
        minY = std::min(minY, c[k].y);
        maxY = std::max(maxY, c[k].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect DrawList::boundsOf(std::uint32_t first) const {
    return quadBounds(vertices_.data() + indices_[first]);
}

bool DrawList::isCover(const DrawBatch& batch, std::uint32_t first) const {
    if (batch.blend != BlendMode::Alpha || (batch.texture != nullptr && !batch.texture->isOpaque())) {
        return false;
    }
    const Vertex* c = vertices_.data() + indices_[first];
    for (int k = 0; k < 4; ++k) {
        if (c[k].color.a != 255) {
            return false;
        }
    }
    // Upright: each corner on the bounding box's corners, so the quad fills the box.
    return (c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[2].y == c[3].y) ||
           (c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y);
}

bool DrawList::covers(const DrawBatch& batch, std::uint32_t first, const Rect& area) const {
    if (!isCover(batch, first)) {
        return false;
    }
    const Rect box = boundsOf(first);
    return box.minX() <= area.minX() && box.minY() <= area.minY() && box.maxX() >= area.maxX() &&
           box.maxY() >= area.maxY();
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


bool DrawList::withoutHidden(DrawList& out) const {
    const auto holds = [](const Rect& outer, const Rect& inner) {
        return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX() &&
               outer.maxY() >= inner.maxY();
    };
    // Back to front: a quad is hidden when a cover already passed (drawn after it) holds its box.
    // Pixels inside a cover come from the cover and what follows it; a hidden quad touches no
    // other pixel, so what is drawn between the two never blends with it where it shows.
    // Kept between frames so that a frame's check allocates nothing (main thread only).
    static thread_local std::vector<Rect> covers;
    static thread_local std::vector<bool> hidden;
    covers.clear();
    hidden.assign(indices_.size() / 6, false);
    bool any = false;
    for (auto batch = batches_.rbegin(); batch != batches_.rend(); ++batch) {
        for (std::uint32_t n = batch->indexCount / 6; n-- > 0;) {
            const std::uint32_t first = batch->firstIndex + n * 6;
            const Rect box = boundsOf(first);
            bool under = false;
            for (const Rect& cover : covers) {
                if (holds(cover, box)) {
                    under = true;
                    break;
                }
            }
            if (under) {
                hidden[first / 6] = true;
                any = true;
            } else if (isCover(*batch, first)) {
                covers.push_back(box);
            }
        }
    }
    if (!any) {
        return false;
    }
    out.clear();
    for (const DrawBatch& batch : batches_) {
        for (std::uint32_t i = batch.firstIndex; i + 6 <= batch.firstIndex + batch.indexCount; i += 6) {
            if (hidden[i / 6]) {
                continue;
            }
            const Vertex* c = vertices_.data() + indices_[i];
            const Vertex corners[4] = {c[0], c[1], c[2], c[3]};
            out.addQuad(batch.texture, corners, batch.blend);
        }
    }
    return true;
}

double DrawList::quadArea() const {
    double area = 0.0;
    for (std::size_t i = 0; i + 6 <= indices_.size(); i += 6) {
        // Shoelace over the four corners (a quad's corners go round its edge).
        const Vertex* c = vertices_.data() + indices_[i];
        double twice = 0.0;
        for (int k = 0; k < 4; ++k) {
            const Vertex& a = c[k];
            const Vertex& b = c[(k + 1) % 4];
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        area += std::abs(twice) * 0.5;
    }
    return area;
}

} // namespace engine
