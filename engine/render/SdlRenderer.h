#pragma once

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameMemory.h"
#include "engine/render/QuadShape.h"
#include "engine/render/SubBufferPresent.h"

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// Draws each frame's draw list with SDL2.
///
/// The design area (the design resolution of `View::shared()`) is scaled uniformly into the
/// output and centred, with black bars where the shapes differ (show-all): the bars are the
/// cleared output outside a clip rectangle, not a second pass. A headless renderer draws into an
/// off-screen frame texture that can be read back (`readPixel`, `savePng`); a window renderer
/// draws straight into the window unless read-back is asked for (`setKeepFrame`).
///
/// Each quad goes the cheapest way its backend offers (`QuadPath`). A frame whose draw list is
/// the same as the last drawn one is not drawn again when `setSkipUnchanged` is on: the output
/// still shows it, and the caller need only wait for the next step instead of presenting.
///
/// Textures get their GPU copy on first use; it lives with the `Texture` (released when the
/// texture dies) and is made again if another renderer draws the texture. Once copied, a picture
/// decoded from a file frees its decoded pixels (`Texture::releasePixels`). Main thread only.
class SdlRenderer : public Renderer {
public:
    /// A renderer with no display: SDL's offscreen video driver and a hidden `framePixels` window,
    /// with the OpenGL renderer over EGL (else OpenGL ES 2; SDL's software renderer only as the last
    /// fallback, announced in the game's log). Null, after one line there, when none can be made.
    /// `driver` names one SDL render driver to use instead ("opengl", "software", ...); when it is
    /// empty, SDL's SDL_RENDER_DRIVER setting (hint or environment) does.
    /// `driverLoaded`, when given, is called once, as soon as the first window exists and with it
    /// the display and GL libraries are loaded, before the renderer is made: work started there
    /// runs beside the renderer's making without slowing the libraries' loading down.
    [[nodiscard]] static std::unique_ptr<SdlRenderer>
    createHeadless(Size framePixels, const std::string& driver = {},
                   const std::function<void()>& driverLoaded = {});
    /// A renderer for `window` (borrowed; it must outlive the renderer): accelerated with vsync,
    /// else SDL's software renderer. Null, after one line in the game's log, when none can be made.
    /// A GL driver that rasterises on the CPU behind an X11 window never swaps: it sends the
    /// window the part of its back buffer a frame drew (SubBufferPresent), unless the frame is
    /// kept in a texture (`setKeepFrame`).
    [[nodiscard]] static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);

    /// How quads reach SDL. `Geometry` sends every quad as triangles; `Copy` sends an upright or
    /// turned rectangle of one colour as a texture copy or a fill and only the rest as triangles.
    /// `Automatic` picks per backend what measured fastest: copies on SDL's software renderer,
    /// whose triangle rasteriser is slow, triangles on the GPU drivers, which batch either way.
    enum class QuadPath { Automatic, Geometry, Copy };

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears the frame to black and draws `list` into the design area; a window renderer then
    /// presents the frame, a headless one waits until the driver has drawn it. SDL's software
    /// renderer drawing a window in part sends the display only that part, and nothing when its
    /// pixels came out as the window already shows them.
    void render(const DrawList& list) override;

    void setQuadPath(QuadPath path) { quadPath_ = path; }
    /// The path in use once `Automatic` is resolved for this backend.
    QuadPath quadPath() const;

    /// Leave out quads hidden under an opaque quad drawn after them (on by default; the picture
    /// is the same either way).
    void setLeaveOutHidden(bool leaveOut) { leaveOutHidden_ = leaveOut; }
    /// Draw again only the part of the frame whose quads changed since the last drawn frame,
    /// where the output keeps its picture between frames (a kept frame texture on a GPU driver;
    /// SDL's software renderer only while its pictures are kept at their shown size, since its
    /// scaled copies clip by sampling elsewhere): the same picture as a whole redraw, for the
    /// pixels that changed. A GPU window keeps its frame in a texture
    /// for it while frames change in small parts, and draws straight into the window again
    /// after a run of frames that change all over.
    void setRedrawChanges(bool redraw) { redrawChanges_ = redraw; }
    /// On SDL's software renderer, keep each picture drawn scaled as a copy already at the size
    /// it is shown, made once by the very scaling SDL would do for that place and copied pixel
    /// for pixel from then on (on by default there; the picture is the same either way). Such
    /// copies clip exactly, which is what lets the software renderer draw a frame in part.
    void setKeepShownSize(bool keep);
    /// Pictures kept at their shown size now.
    std::size_t keptAtShownSize() const { return shown_.size(); }
    /// Frames drawn only in part (`setRedrawChanges`).
    std::size_t framesDrawnInPart() const { return partial_; }
    /// Skip drawing a frame that would show the same picture as the last one drawn.
    void setSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
    /// The output lost or may have lost its picture (the window was exposed, resized or
    /// refocused, or something else drew into it): the next frame is drawn whatever it holds.
    void invalidate() { memory_.forget(); }
    /// A window renderer draws into a frame texture that it then copies to the window, so that
    /// the frame can be read back. Headless renderers always keep their frame.
    void setKeepFrame(bool keep);
    /// Frames drawn and frames skipped as unchanged since the renderer was made.
    std::size_t framesDrawn() const { return drawn_; }
    std::size_t framesSkipped() const { return skipped_; }
    /// Frames sent to the display (a window's presents), and frames drawn again in part whose
    /// changed pixels came out as the ones the window already showed, so were not sent.
    std::size_t framesPresented() const { return presents_; }
    std::size_t framesDrawnAsShown() const { return unsent_; }
    /// The part of the output the last `render` call sent to the display: the whole frame, a
    /// changed part, or nothing (no width or height).
    SDL_Rect lastPresented() const { return presented_; }
    /// Whether frames reach the window as parts of a back buffer that is never swapped
    /// (SubBufferPresent), rather than by swaps.
    bool presentsParts() const { return subBuffer_ != nullptr && !keepFrame_; }
    /// The last drawn frame's overdraw: the pixels its quads fill over the frame's pixels, as its
    /// list asks (`asked`) and as drawn once what is hidden under an opaque cover is left out.
    struct Overdraw {
        double asked = 0.0;
        double drawn = 0.0;
    };
    Overdraw lastOverdraw() const { return overdraw_; }
    /// Whether the last `render` call drew (false: skipped as unchanged, or nothing to draw into).
    bool lastFrameDrawn() const { return lastDrawn_; }

    /// The output size in pixels.
    Size frameSize() const { return {static_cast<float>(frameW_), static_cast<float>(frameH_)}; }
    /// A headless renderer's frame becomes `width` x `height` pixels (at least 1 x 1) from the next
    /// frame on; false for a window's renderer (the window's own size is its frame) or when the
    /// new frame cannot be made.
    bool resizeHeadlessFrame(int width, int height);
    /// The SDL render driver in use ("opengl", "opengles2", "software", ...).
    const std::string& driverName() const { return driver_; }
    bool isHeadless() const { return headless_; }

    /// The pixel at (x, y) of the last frame, from the top-left corner; transparent black outside
    /// or when the frame is not kept. The frame is read back once per drawn frame, on the first call.
    Color4 readPixel(int x, int y);
    /// The last frame's pixels, RGBA rows from the top; empty when the frame is not kept.
    const std::vector<std::uint8_t>& framePixels();
    /// Saves the last frame as a PNG file. False, after one line in the game's log, when it cannot.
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
        /// Every texture handle's SDL texture still alive, so a lost device can free them all.
        std::unordered_set<SDL_Texture*> textures;
    };

    /// The render targets lost their contents (SDL_RENDER_TARGETS_RESET): the next frame is drawn
    /// whole, whatever it holds.
    void targetsReset();
    /// The device lost every texture (SDL_RENDER_DEVICE_RESET, as a phone's GL context is lost in
    /// the background): each texture's GPU copy is made again from its pixels when next drawn
    /// (decoded again from its file's bytes where they were freed), the frame texture is made
    /// anew and the next frame is drawn whole. The picture stays the same.
    void deviceReset();

private:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, bool headless, bool ownsWindow);
    bool ensureFrameTexture();
    bool keepsPicture() const;
    // For a GPU window drawing changes only: keeps the frame in a texture while changes are
    // small (`small`: this frame's is), draws straight into the window after a run of whole
    // frames. Whether the kept frame holds the last picture, so this one may be drawn in part.
    bool keepFrameForChanges(bool small);
    // The output pixels (inside `clip`, the design area's) to draw again for `change`; false when
    // a whole redraw is the better deal.
    bool changedPixels(const FrameMemory::Change& change, const Rect& vp, float scale, const SDL_Rect& clip,
                       SDL_Rect& part) const;
    // A software window's part, read from its surface as it is now.
    bool readWindowPart(const SDL_Rect& part, std::vector<std::uint8_t>& into);
    // Sends only `part` of a software window's surface to the display, or nothing when nothing
    // in it changed (`compare`: the part as it was before this frame is in shownPart_).
    void sendPart(const SDL_Rect& part, bool compare);
    SDL_Texture* textureFor(const Texture* texture);
    bool capture();
    void drawBatch(const DrawList& list, const DrawBatch& batch, bool copies);
    // Which textures this frame shows only texel for pixel: those are sampled nearest, the same
    // pixels for less work on a software rasteriser.
    void chooseSampling(const DrawList& list);
    void useSampling(SDL_Texture* texture, const Texture* picture);
    void drawGeometry(SDL_Texture* texture, const DrawList& list, std::uint32_t firstIndex,
                      std::uint32_t count);
    void drawRect(SDL_Texture* texture, const QuadShape& shape);
    // Draws an upright scaled copy from its copy kept at the shown size; false when it must go
    // to SDL as it is.
    bool drawShown(SDL_Texture* texture, const Texture* picture, SDL_BlendMode blend, const QuadShape& shape);
    SDL_Texture* shownCopy(SDL_Texture* texture, const Texture* picture, const SDL_Rect& source, const SDL_Rect& at);
    void forgetShown();
    void dropStaleShown();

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
    QuadPath quadPath_ = QuadPath::Automatic;
    bool keepFrame_;
    bool skipUnchanged_;
    FrameMemory memory_;
    DrawList unhidden_;
    bool leaveOutHidden_ = true;
    bool redrawChanges_ = false;
    // A window's frame kept only because frames change in small parts, and how many frames in a
    // row were drawn whole.
    bool keptForChanges_ = false;
    int wholeRun_ = 0;
    std::size_t partial_ = 0;
    Overdraw overdraw_;
    std::size_t drawn_ = 0;
    std::size_t skipped_ = 0;
    bool lastDrawn_ = false;
    std::size_t presents_ = 0;
    std::size_t unsent_ = 0;
    SDL_Rect presented_{};
    std::vector<std::uint8_t> shownPart_;
    std::vector<std::uint8_t> drawnPart_;
    std::unordered_map<const Texture*, bool> texelForPixel_;
    // Scaled copies kept at their shown size: the picture, the part of it shown, the size shown
    // and the part of that the design area lets through (all of it when it is not cut).
    struct ShownKey {
        std::uint64_t picture;
        int sx, sy, sw, sh;
        int w, h;
        int cx, cy, cw, ch;
        bool operator==(const ShownKey&) const = default;
    };
    struct ShownKeyHash {
        std::size_t operator()(const ShownKey& k) const;
    };
    struct Shown {
        SDL_Texture* texture = nullptr;
        std::size_t lastUsed = 0;
    };
    bool keepShownSize_ = false;
    std::unordered_map<ShownKey, Shown, ShownKeyHash> shown_;
    std::size_t shownPixels_ = 0;
    // What the frame's quads are clipped to now, and the design area's part of the output.
    SDL_Rect clipNow_{};
    SDL_Rect designClip_{};
    std::vector<float> positions_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint8_t> captured_;
    bool captureValid_ = false;
    // The GL driver's glFinish, for ending a headless frame; null with SDL's software renderer.
    void (*glFinish_)() = nullptr;
    // A window shown by copying parts of a back buffer that is never swapped; null: swaps. The
    // next frame is swapped all the same after the server refused a part.
    std::unique_ptr<SubBufferPresent> subBuffer_;
    bool swapNext_ = false;
};

} // namespace engine
