#pragma once

#include "engine/base/Rect.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

/// What the last drawn frame showed: its draw list (textures by serial, so a texture freed and
/// another made at its address do not look alike) and where it was drawn. A renderer asks it
/// whether a new frame would show the very same picture and, if so, need not draw it at all.
class FrameMemory {
public:
    /// True when `list` drawn into `viewport` (output pixels) shows what the remembered frame shows.
    bool matches(const DrawList& list, const Rect& viewport) const;
    void remember(const DrawList& list, const Rect& viewport);
    /// Nothing remembered: the next frame is drawn whatever it holds.
    void forget() { valid_ = false; }

private:
    struct Batch {
        std::uint64_t texture = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        BlendMode blend = BlendMode::Alpha;
        bool operator==(const Batch&) const = default;
    };
    static Batch batchOf(const DrawBatch& batch);

    bool valid_ = false;
    Rect viewport_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
};

} // namespace engine
