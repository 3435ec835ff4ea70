#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Size.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A picture in memory: straight-alpha RGBA pixels, 4 bytes a pixel, rows top to bottom.
///
/// A texture needs no renderer: it can be loaded, measured and read in tests. A renderer that
/// draws it attaches a private handle (its GPU copy) on first use; the handle is released with the
/// texture. A picture decoded from a file keeps the file's bytes (a PNG is a few per cent of its
/// pixels), so a renderer that has its own copy can free the decoded pixels (`releasePixels`);
/// they are decoded again from those bytes whenever they are asked for. Main thread only.
class Texture : public RefCounted {
public:
    /// The renderer's own copy of the pixels. Renderers derive from this; the texture owns it.
    class Handle {
    public:
        virtual ~Handle() = default;
    };

    /// A texture of `width` x `height` pixels from `rgba` (width * height * 4 bytes, rows top
    /// first). Null when the sizes do not agree or are not positive.
    [[nodiscard]] static Ref<Texture> create(int width, int height, std::vector<std::uint8_t> rgba);
    /// Decodes the bytes of a PNG file (kept, see above) through libpng (SDL2_image for the few
    /// it would read differently). Null, after one line in the game's log naming `sourceName`, when they
    /// cannot be decoded or are not a PNG.
    [[nodiscard]] static Ref<Texture> decode(std::vector<std::uint8_t> fileBytes,
                                             std::string_view sourceName);

    /// A picture file's pixels, decoded but not yet a texture.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        /// Whether every pixel is fully opaque (worked out by the decoding thread).
        bool opaque = false;
    };
    /// Decodes the bytes of a picture file into pixels. Unlike the rest of this class it may run
    /// on any thread: it reports nothing, and gives none when the bytes cannot be decoded.
    static std::optional<Pixels> decodePixels(const std::vector<std::uint8_t>& fileBytes);
    /// The texture of a picture file whose bytes `decodePixels` has decoded already: as `decode`
    /// would make it, without decoding again. Null when the pixels' sizes do not agree.
    [[nodiscard]] static Ref<Texture> fromDecoded(std::vector<std::uint8_t> fileBytes, Pixels decoded,
                                                  std::string_view sourceName);

    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    /// The size in pixels (one design point shows one pixel at design scale).
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// The pixels, decoded again first if they were released; empty only if that fails (then one
    /// line in the game's log).
    const std::vector<std::uint8_t>& pixels() const;
    /// The pixel at (x, y) from the top-left corner; transparent black outside the picture.
    Color4 pixelAt(int x, int y) const;
    /// Whether every pixel is fully opaque (worked out on the first call and kept: the pixels
    /// never change), so that drawing it untinted needs no blending.
    bool isOpaque() const;
    /// A number no other texture of this process has had, so a renderer can tell a new texture
    /// from one it drew before even when the new one reuses a freed one's address.
    std::uint64_t serial() const { return serial_; }

    /// For renderers that hold their own copy: frees the decoded pixels when they can be decoded
    /// again (a picture decoded from file bytes). Returns whether it freed them.
    bool releasePixels() const;
    /// Whether the decoded pixels are in memory now.
    bool holdsPixels() const { return !pixels_.empty(); }

    /// For renderers only: the handle attached by the renderer that drew this texture last, or
    /// null. Setting a new one releases the old one.
    Handle* rendererHandle() const { return handle_.get(); }
    void setRendererHandle(std::unique_ptr<Handle> handle) const { handle_ = std::move(handle); }

private:
    int width_;
    int height_;
    // Mutable: releasing and decoding again change where the pixels are, never what they are.
    mutable std::vector<std::uint8_t> pixels_;
    // The picture file's bytes and name when decoded from a file (empty otherwise).
    std::vector<std::uint8_t> fileBytes_;
    std::string sourceName_;
    std::uint64_t serial_;
    // -1 not worked out yet, else 0 or 1.
    mutable std::int8_t opaque_ = -1;
    mutable std::unique_ptr<Handle> handle_;
};

} // namespace engine
