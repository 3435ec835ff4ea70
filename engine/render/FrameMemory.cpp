/*
 * Keeps a copy of one draw list with its viewport and tells whether another list would draw the
 * same picture. `remember` replaces the copy, and `matches` compares against it, cheapest checks
 * first: viewport, counts, batches, then the raw vertex and index bytes.
 */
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

FrameMemory::Batch FrameMemory::batchOf(const DrawBatch& batch) {
    // The texture's serial stands in for its pointer, with 0 for a solid colour, so comparing a
    // remembered batch never touches a texture that may be gone.
    return {batch.texture ? batch.texture->serial() : 0, batch.firstIndex, batch.indexCount, batch.blend};
}

bool FrameMemory::matches(const DrawList& list, const Rect& viewport) const {
    if (!valid_ || viewport.origin.x != viewport_.origin.x || viewport.origin.y != viewport_.origin.y ||
        viewport.size.width != viewport_.size.width || viewport.size.height != viewport_.size.height) {
        return false;
    }
    const std::vector<Vertex>& vertices = list.vertices();
    const std::vector<std::uint32_t>& indices = list.indices();
    const std::vector<DrawBatch>& batches = list.batches();
    // Equal counts are needed before going on: the loop and the byte comparison below read the
    // remembered arrays up to the new list's sizes.
    if (vertices.size() != vertices_.size() || indices.size() != indices_.size() ||
        batches.size() != batches_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < batches.size(); ++i) {
        if (!(batchOf(batches[i]) == batches_[i])) {
            return false;
        }
    }
    // Bit for bit: a vertex that moved by the least float step is another picture.
    return sameBytes(vertices.data(), vertices_.data(), vertices.size() * sizeof(Vertex)) &&
           sameBytes(indices.data(), indices_.data(), indices.size() * sizeof(std::uint32_t));
}

void FrameMemory::remember(const DrawList& list, const Rect& viewport) {
    viewport_ = viewport;
    vertices_ = list.vertices();
    indices_ = list.indices();
    // Batches are converted one by one, so the old ones must go first or they would pile up and
    // the counts would no longer match.
    batches_.clear();
    for (const DrawBatch& batch : list.batches()) {
        batches_.push_back(batchOf(batch));
    }
    valid_ = true;
}

} // namespace engine
