#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

/// One corner of a drawn triangle: position in design points (y up), texture coordinates in
/// 0..1 (v down, as images are stored), and a premultiplied-free RGBA tint.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color4 color;
};

/// The bounding box of the quad whose four corners start at `corners`.
Rect quadBounds(const Vertex* corners);

/// How a quad's colour meets what is under it: straight alpha blending, or added light
/// (sparks and glows).
enum class BlendMode : std::uint8_t { Alpha, Additive };

/// A run of triangles sharing one texture (null: solid colour) and one blend mode.
struct DrawBatch {
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    BlendMode blend = BlendMode::Alpha;
};

/// Everything one frame draws, in drawing order. Nodes append to it while the scene is visited;
/// the renderer draws it and the director clears it for the next frame.
class DrawList {
public:
    /// A quad from four corners in the order bottom-left, bottom-right, top-right, top-left.
    void addQuad(const Texture* texture, const Vertex (&corners)[4]) {
        addQuad(texture, corners, BlendMode::Alpha);
    }
    void addQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend) {
        auto base = static_cast<std::uint32_t>(vertices_.size());
        for (const Vertex& v : corners) {
            vertices_.push_back(v);
        }
        const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        batchFor(texture, blend, 6);
        for (std::uint32_t i : quad) {
            indices_.push_back(base + i);
        }
    }

    /// Scales every vertex's red, green and blue by `keep` / 255 (alpha stays): drawn over black,
    /// the list then shows what it would under black of opacity 255 - `keep` (alpha blending is
    /// linear in the colour drawn), unless it `adds` light, which saturates.
    void darken(std::uint8_t keep);
    /// Whether any quad adds its light (`BlendMode::Additive`).
    bool adds() const {
        for (const DrawBatch& b : batches_) {
            if (b.blend == BlendMode::Additive) {
                return true;
            }
        }
        return false;
    }

    void clear() {
        vertices_.clear();
        indices_.clear();
        batches_.clear();
    }
    bool empty() const { return batches_.empty(); }

    /// The part of the list from the quad whose first index is `firstIndex` on: what is drawn
    /// over everything before it. `firstIndex` must start a quad.
    DrawList tail(std::uint32_t firstIndex) const;
    /// The first index of the last quad that hides the whole of `area` (design points): an
    /// upright rectangle at full alpha, solid or of an opaque texture, straight-alpha blended.
    /// Everything before it cannot be seen. 0 when no quad does.
    std::uint32_t lastCover(const Rect& area) const;
    /// Whether the list's first quad hides the whole of `area` as `lastCover` means it, so that
    /// nothing drawn there before it (a clear) can be seen.
    bool startsWithCover(const Rect& area) const;
    /// Fills `out` with this list less every quad hidden under an opaque one drawn after it (one
    /// that `lastCover` would count, whose rectangle holds the hidden quad's bounding box): the
    /// same picture with fewer pixels drawn, since nothing drawn in between can show through the
    /// cover either. False, with `out` untouched, when no quad is hidden.
    bool withoutHidden(DrawList& out) const;
    /// The area of all the list's quads in square design points: at the view's scale, the pixels
    /// a frame fills (over the frame's area, its overdraw).
    double quadArea() const;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    // Whether the quad whose first index is `first`, of `batch`, hides the whole of `area`.
    bool covers(const DrawBatch& batch, std::uint32_t first, const Rect& area) const;
    // The bounding box of the quad whose first index is `first`.
    Rect boundsOf(std::uint32_t first) const;
    // Whether the quad is an upright opaque rectangle that hides what is under it (its box).
    bool isCover(const DrawBatch& batch, std::uint32_t first) const;

    // Consecutive quads with the same texture and blend share a batch, so the renderer makes one
    // call for them.
    void batchFor(const Texture* texture, BlendMode blend, std::uint32_t count) {
        if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend) {
            batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0, blend});
        }
        batches_.back().indexCount += count;
    }

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawBatch> batches_;
};

/// Draws one frame's list. Implemented with SDL2; tests may run with no renderer at all.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws `list` into the design area of the current frame (letterboxed by the director's
    /// show-all transform) and presents it.
    virtual void render(const DrawList& list) = 0;
};

} // namespace engine
