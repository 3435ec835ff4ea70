// What the last frame showed, and whether a new draw list would show the very same picture.
#include "engine/render/FrameMemory.h"

#include "engine/render/Texture.h"

#include <cstring>

namespace engine {

namespace {

// memcmp wants real pointers even for no bytes, and an empty vector may have none.
bool sameBytes(const void* a, const void* b, std::size_t bytes) {
    // Byte equality is stricter than `==` on floats: 0.0 and -0.0 count as different, which can
    // only cause a needless mismatch.
    return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

} // namespace

FrameMemory::Change FrameMemory::changeTo(const DrawList& list, const Rect& viewport) const {
    Change whole;
    if (!valid_ || viewport.origin.x != viewport_.origin.x || viewport.origin.y != viewport_.origin.y ||
        viewport.size.width != viewport_.size.width || viewport.size.height != viewport_.size.height) {
        return whole;
    }
    const std::vector<Vertex>& vertices = list.vertices();
    const std::vector<std::uint32_t>& indices = list.indices();
    // Quads are compared one for one, so the lists must have the same shape: as many quads, with
    // their corners at the same places in the vertex list.
    if (vertices.size() != vertices_.size() || indices.size() != indices_.size() ||
        !sameBytes(indices.data(), indices_.data(), indices.size() * sizeof(std::uint32_t))) {
        return whole;
    }
    bool changed = false;
    Rect area;
    std::size_t quad = 0;
    for (const DrawBatch& batch : list.batches()) {
        const std::uint64_t serial = batch.texture ? batch.texture->serial() : 0;
        for (std::uint32_t i = batch.firstIndex; i + 6 <= batch.firstIndex + batch.indexCount; i += 6, ++quad) {
            if (quad >= quads_.size()) {
                return whole;
            }
            const std::uint32_t first = indices[i];
            // Bit for bit: a corner that moved by the least float step is another picture.
            if (quads_[quad] == std::pair{serial, batch.blend} &&
                sameBytes(vertices.data() + first, vertices_.data() + first, 4 * sizeof(Vertex))) {
                continue;
            }
            const Rect both = quadBounds(vertices.data() + first).unionWith(quadBounds(vertices_.data() + first));
            area = changed ? area.unionWith(both) : both;
            changed = true;
        }
    }
    if (quad != quads_.size() || indices.size() % 6 != 0) {
        return whole;
    }
    if (!changed) {
        return {Change::Kind::None, {}};
    }
    return {Change::Kind::Part, area};
}

void FrameMemory::remember(const DrawList& list, const Rect& viewport) {
    viewport_ = viewport;
    vertices_ = list.vertices();
    indices_ = list.indices();
    quads_.clear();
    for (const DrawBatch& batch : list.batches()) {
        const std::uint64_t serial = batch.texture ? batch.texture->serial() : 0;
        for (std::uint32_t n = 0; n < batch.indexCount / 6; ++n) {
            quads_.emplace_back(serial, batch.blend);
        }
    }
    valid_ = true;
}

} // namespace engine
