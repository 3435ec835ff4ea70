#pragma once

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/render/DrawList.h"

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Draws each frame's draw list with SDL2 (`SDL_RenderGeometryRaw`, one call per batch).
///
/// The design area (the design resolution of `View::shared()`) is scaled uniformly into the
/// output and centred, with black bars where the shapes differ (show-all). Every frame is drawn
/// into an off-screen frame texture of the output size, which can be read back (`readPixel`,
/// `savePng`); a window renderer then copies it to the window and presents it.
///
/// Textures get their GPU copy on first use; it lives with the `Texture` (released when the
/// texture dies) and is made again if another renderer draws the texture. Main thread only.
class SdlRenderer : public Renderer {
public:
    /// A renderer with no display: SDL's offscreen video driver and a hidden `framePixels` window,
    /// with the OpenGL renderer over EGL (else OpenGL ES 2; SDL's software renderer only as the last
    /// fallback, announced on stderr). Null, after one line on stderr, when none can be made.
    static std::unique_ptr<SdlRenderer> createHeadless(Size framePixels);
    /// A renderer for `window` (borrowed; it must outlive the renderer): accelerated with vsync,
    /// else SDL's software renderer. Null, after one line on stderr, when none can be made.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears the frame to black and draws `list` into the design area; a window renderer then
    /// presents the frame, a headless one waits until the driver has drawn it.
    void render(const DrawList& list) override;

    /// The output size in pixels.
    Size frameSize() const { return {static_cast<float>(frameW_), static_cast<float>(frameH_)}; }
    /// The SDL render driver in use ("opengl", "opengles2", "software", ...).
    const std::string& driverName() const { return driver_; }
    bool isHeadless() const { return headless_; }

    /// The pixel at (x, y) of the last frame, from the top-left corner; transparent black outside.
    /// The frame is read back once per rendered frame, on the first call.
    Color4 readPixel(int x, int y);
    /// Saves the last frame as a PNG file. False, after one line on stderr, when it cannot.
    bool savePng(const std::string& path);

    /// The SDL renderer and the frame texture it draws into, for benchmarks that draw the same
    /// quads with plain SDL. Borrowed.
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Texture* frameTexture() const { return frame_; }
    /// GPU copies of textures made so far.
    std::size_t textureUploads() const { return uploads_; }

    /// The SDL side of the renderer as texture handles see it; cleared when the renderer dies.
    struct Context {
        SDL_Renderer* renderer = nullptr;
    };

private:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, bool headless, bool ownsWindow);
    bool ensureFrameTexture();
    SDL_Texture* textureFor(const Texture* texture);
    bool capture();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* frame_ = nullptr;
    std::shared_ptr<Context> context_;
    bool headless_;
    bool ownsWindow_;
    std::string driver_;
    int frameW_ = 0;
    int frameH_ = 0;
    std::size_t uploads_ = 0;
    std::vector<float> positions_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint8_t> captured_;
    bool captureValid_ = false;
    // The GL driver's glFinish, for ending a headless frame; null with SDL's software renderer.
    void (*glFinish_)() = nullptr;
};

} // namespace engine
