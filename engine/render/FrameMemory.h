#pragma once

#include "engine/base/Rect.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// What the last drawn frame showed: its draw list (textures by serial, so a texture freed and
/// another made at its address do not look alike) and where it was drawn. A renderer asks it
/// whether a new frame would show the very same picture and, if so, need not draw it at all.
class FrameMemory {
public:
    /// How `list` drawn into `viewport` (output pixels) differs from the remembered frame.
    struct Change {
        enum class Kind : std::uint8_t {
            None,  ///< the very same picture
            Part,  ///< only inside `area`
            Whole, ///< anything may differ (nothing remembered, another viewport or another list's shape)
        };
        Kind kind = Kind::Whole;
        /// With `Part`: the box (design points) holding every quad that differs, as it was and as
        /// it is; outside it both frames show the same pixels.
        Rect area;
    };
    Change changeTo(const DrawList& list, const Rect& viewport) const;
    /// True when `list` drawn into `viewport` shows what the remembered frame shows.
    bool matches(const DrawList& list, const Rect& viewport) const {
        return changeTo(list, viewport).kind == Change::Kind::None;
    }
    void remember(const DrawList& list, const Rect& viewport);
    /// Nothing remembered: the next frame is drawn whatever it holds.
    void forget() { valid_ = false; }

private:
    bool valid_ = false;
    Rect viewport_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    // Each remembered quad's texture serial and blend, in drawing order.
    std::vector<std::pair<std::uint64_t, BlendMode>> quads_;
};

} // namespace engine
