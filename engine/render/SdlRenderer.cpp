// The SDL2 renderer: textures on the GPU, the design area scaled into the window and each draw list drawn.
#include "engine/render/SdlRenderer.h"

#include "engine/core/DriverAllocations.h"
#include "engine/core/Log.h"
#include "engine/core/View.h"
#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

namespace engine {

// Vertex colours go to SDL as they are stored: Color4 must be laid out as SDL_Color.
static_assert(sizeof(Color4) == sizeof(SDL_Color));
static_assert(offsetof(Vertex, color) % alignof(SDL_Color) == 0);

namespace {

// A texture's GPU copy, owned by the `Texture`. It frees the SDL texture only while the renderer
// that made it lives; destroying the renderer frees all its textures at once.
class SdlTextureHandle : public Texture::Handle {
public:
    SdlTextureHandle(std::shared_ptr<SdlRenderer::Context> owner, SDL_Texture* texture)
        : owner_(std::move(owner)), texture_(texture) {
        owner_->textures.insert(texture_);
    }
    ~SdlTextureHandle() override {
        if (owner_->renderer && owner_->textures.erase(texture_) != 0) {
            DriverAllocations paused;
            SDL_DestroyTexture(texture_);
        }
    }
    const SdlRenderer::Context* owner() const { return owner_.get(); }
    SDL_Texture* texture() const { return texture_; }
    /// How the texture is sampled now.
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;

private:
    std::shared_ptr<SdlRenderer::Context> owner_;
    SDL_Texture* texture_;
};

// Whether the quad shows its texture one texel to one whole output pixel, upright: sampled at the
// texels' centres, where blending four texels gives just the one under the centre.
bool texelForPixel(const QuadShape& shape) {
    constexpr float kSlack = 1e-3f;
    return shape.rect && shape.upright() &&
           std::fabs(shape.width - static_cast<float>(shape.sourceWidth)) < kSlack &&
           std::fabs(shape.height - static_cast<float>(shape.sourceHeight)) < kSlack &&
           std::fabs(shape.x - std::round(shape.x)) < kSlack &&
           std::fabs(shape.y - std::round(shape.y)) < kSlack;
}

int driverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}

// Whether every corner of the batch's quads has full alpha.
bool fullyOpaque(const DrawList& list, const DrawBatch& batch) {
    const std::uint32_t* index = list.indices().data() + batch.firstIndex;
    for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
        if (list.vertices()[index[i]].color.a != 255) {
            return false;
        }
    }
    return true;
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(Size framePixels, const std::string& driver,
                                                         const std::function<void()>& driverLoaded) {
    DriverAllocations paused;
    // Without a display the offscreen driver is the only one that works, whatever the environment
    // asks for; it gives EGL contexts on Mesa's software rasteriser.
    // Video already started (by a window) is shared as it is.
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // Naming a render driver turns SDL's command batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!started) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (rc != 0) {
        Log::write(Log::Level::Error, std::string("renderer: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    const int w = std::max(1, static_cast<int>(std::lround(framePixels.width)));
    const int h = std::max(1, static_cast<int>(std::lround(framePixels.height)));
    // The software renderer blends tinted geometry about ten times slower, so it comes last.
    std::vector<std::string> drivers{"opengl", "opengles2", "software"};
    // SDL's own render-driver setting picks one headless too, as it does for a window.
    const char* hinted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!driver.empty()) {
        drivers = {driver};
    } else if (hinted != nullptr && *hinted != '\0') {
        drivers = {hinted};
    }
    bool loadedCalled = false;
    for (const std::string& name : drivers) {
        int index = driverIndex(name.c_str());
        if (index < 0) {
            continue;
        }
        const bool gl = name != "software";
        SDL_Window* window =
            SDL_CreateWindow("headless", 0, 0, w, h, SDL_WINDOW_HIDDEN | (gl ? SDL_WINDOW_OPENGL : 0));
        if (!window) {
            continue;
        }
        if (driverLoaded && !loadedCalled) {
            loadedCalled = true;
            driverLoaded();
        }
        SDL_Renderer* renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) {
            SDL_DestroyWindow(window);
            continue;
        }
        if (!gl && driver.empty()) {
            Log::write(Log::Level::Warning,
                       "renderer: no OpenGL through EGL; using SDL's software renderer (slow)");
        }
        std::unique_ptr<SdlRenderer> made(new SdlRenderer(window, renderer, true, true));
        if (made->ensureFrameTexture()) {
            return made;
        }
    }
    Log::write(Log::Level::Error,
               std::string("renderer: no headless renderer could be made: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    DriverAllocations paused;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        Log::write(Log::Level::Warning, std::string("renderer: no accelerated renderer (") + SDL_GetError() +
                                            "); using SDL's software renderer");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        Log::write(Log::Level::Error,
                   std::string("renderer: cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> made(new SdlRenderer(window, renderer, false, false));
    // SDL's software renderer has no GL context of its own (the one current may be SDL's for
    // showing the window's surface).
    if (made->driver_ != "software") {
        made->subBuffer_ = SubBufferPresent::forWindow(window);
    }
    return made;
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, bool headless, bool ownsWindow)
    : window_(window), renderer_(renderer), context_(std::make_shared<Context>()), headless_(headless),
      ownsWindow_(ownsWindow), keepFrame_(headless), skipUnchanged_(false) {
    context_->renderer = renderer;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        driver_ = info.name;
    }
    // SDL's software renderer scales a copy on every draw, its slowest path, and clips a scaled
    // copy by sampling it elsewhere: pictures kept at their shown size pay for both.
    keepShownSize_ = driver_ == "software";
    if (headless_ && driver_ != "software") {
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
}

SdlRenderer::~SdlRenderer() {
    DriverAllocations paused;
    forgetShown();
    // Texture handles that outlive us must not touch the destroyed renderer.
    context_->renderer = nullptr;
    SDL_DestroyRenderer(renderer_);
    if (ownsWindow_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

SdlRenderer::QuadPath SdlRenderer::quadPath() const {
    if (quadPath_ != QuadPath::Automatic) {
        return quadPath_;
    }
    return driver_ == "software" ? QuadPath::Copy : QuadPath::Geometry;
}

void SdlRenderer::setKeepFrame(bool keep) {
    if (headless_ || keep == keepFrame_) {
        return;
    }
    keepFrame_ = keep;
    keptForChanges_ = false;
    if (!keep && frame_) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    captureValid_ = false;
    memory_.forget();
}

bool SdlRenderer::ensureFrameTexture() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return false;
    }
    if (w != frameW_ || h != frameH_) {
        memory_.forget();
        // A GL driver finds its window's new size only at a swap: until one, its back buffer and
        // the buffer it copies parts from keep the old size, and a part of the new size would not
        // fit. So the first frame at a new size is swapped (and the next one, in a back buffer
        // holding nothing yet, drawn whole).
        swapNext_ = subBuffer_ != nullptr;
    }
    if (!keepFrame_) {
        frameW_ = w;
        frameH_ = h;
        return true;
    }
    if (frame_ && w == frameW_ && h == frameH_) {
        return true;
    }
    if (frame_) {
        SDL_DestroyTexture(frame_);
    }
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (frame_) {
        // Copied to the window as it is: the frame is opaque and must not blend with old contents.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    frameW_ = w;
    frameH_ = h;
    captureValid_ = false;
    return frame_ != nullptr;
}

void SdlRenderer::setKeepShownSize(bool keep) {
    keepShownSize_ = keep && driver_ == "software";
    if (!keepShownSize_) {
        forgetShown();
    }
    memory_.forget();
}

bool SdlRenderer::resizeHeadlessFrame(int width, int height) {
    if (!headless_) {
        return false;
    }
    // The hidden window's size is the renderer's output size, which SDL reports as the render
    // target's while one is set; the kept frame is made again at the new size.
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
    SDL_SetRenderTarget(renderer_, nullptr);
    return ensureFrameTexture();
}

void SdlRenderer::targetsReset() {
    // The copies kept at their shown size are render targets too.
    forgetShown();
    memory_.forget();
    captureValid_ = false;
}

void SdlRenderer::deviceReset() {
    DriverAllocations paused;
    // The old textures go before any new one is made, so that a stale name freed in the new
    // context cannot take a fresh texture with it. Their handles, still held by the textures, are
    // left pointing at a context of their own that no longer frees anything: each texture is
    // uploaded again on its next draw.
    for (SDL_Texture* texture : context_->textures) {
        SDL_DestroyTexture(texture);
    }
    context_->textures.clear();
    forgetShown();
    context_->renderer = nullptr;
    context_ = std::make_shared<Context>();
    context_->renderer = renderer_;
    if (frame_) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    texelForPixel_.clear();
    targetsReset();
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture->rendererHandle());
    if (handle && handle->owner() == context_.get()) {
        return handle->texture();
    }
    const std::vector<std::uint8_t>& pixels = texture->pixels();
    if (pixels.empty()) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture->width(), texture->height());
    if (!t) {
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels.data(), texture->width() * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    texture->setRendererHandle(std::make_unique<SdlTextureHandle>(context_, t));
    // The driver has its own copy now; a picture from a file can be decoded again if ever needed.
    texture->releasePixels();
    ++uploads_;
    return t;
}

void SdlRenderer::render(const DrawList& whole) {
    // A full-screen opaque panel hides all that was drawn before it: that part is neither drawn
    // nor compared, so whatever still moves under a pause panel costs nothing.
    const Size area = View::shared().designSize();
    const std::uint32_t cover = whole.lastCover({0.0f, 0.0f, area.width, area.height});
    DrawList visible;
    if (cover > 0) {
        visible = whole.tail(cover);
    }
    const DrawList* shown = cover > 0 ? &visible : &whole;
    // Any other quad wholly under an opaque one drawn after it is not drawn either: the same
    // picture, fewer pixels filled (a covered board's tiles, a button's face under its label box).
    if (leaveOutHidden_ && shown->withoutHidden(unhidden_)) {
        shown = &unhidden_;
    }
    const DrawList& list = *shown;

    // The driver compiles its shaders on first use and keeps them.
    DriverAllocations paused;
    lastDrawn_ = false;
    presented_ = {};
    if (!ensureFrameTexture()) {
        return;
    }

    // Show-all: the design area at one uniform scale, centred; the rest stays black.
    View view;
    view.setFrameSize(frameSize());
    view.setDesignResolution(area.width, area.height);
    const Rect vp = view.viewportPixels();
    const bool remembers = skipUnchanged_ || redrawChanges_;
    const FrameMemory::Change change = remembers ? memory_.changeTo(list, vp) : FrameMemory::Change{};
    if (skipUnchanged_ && change.kind == FrameMemory::Change::Kind::None) {
        ++skipped_;
        return;
    }
    if (remembers) {
        memory_.remember(list, vp);
    }
    ++drawn_;
    lastDrawn_ = true;
    const double framePixels = static_cast<double>(frameW_) * frameH_;
    const double pixelsPerPoint = static_cast<double>(view.scale()) * view.scale();
    overdraw_ = {whole.quadArea() * pixelsPerPoint / framePixels,
                 list.quadArea() * pixelsPerPoint / framePixels};
    captureValid_ = false;

    const float s = view.scale();
    SDL_Rect clip{static_cast<int>(std::lround(vp.minX())), static_cast<int>(std::lround(vp.minY())),
                  static_cast<int>(std::lround(vp.size.width)),
                  static_cast<int>(std::lround(vp.size.height))};
    const float top = vp.maxY();
    SDL_Rect part = clip;
    // SDL's software renderer draws a part exactly only with its scaled copies kept at their
    // shown size (see keepsPicture).
    const bool partsExact = driver_ != "software" || keepShownSize_;
    bool inPart = redrawChanges_ && partsExact && change.kind != FrameMemory::Change::Kind::Whole &&
                  changedPixels(change, vp, s, clip, part);
    // Swapped instead at a new size or after a refused part (see ensureFrameTexture and below).
    const bool viaSubBuffer = subBuffer_ && !keepFrame_ && !swapNext_;
    if (redrawChanges_ && !headless_ && driver_ != "software" && !viaSubBuffer) {
        inPart = keepFrameForChanges(inPart) && inPart;
    }
    SDL_SetRenderTarget(renderer_, keepFrame_ ? frame_ : nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // SDL's software renderer in a window draws straight into the window's surface: a part drawn
    // again there need only be sent to the display itself, and not at all when it comes out as
    // the pixels the display already has.
    const bool sendsPart = inPart && !headless_ && !keepFrame_ && driver_ == "software" && keepsPicture();
    const bool comparesPart = sendsPart && part.w > 0 && part.h > 0 && readWindowPart(part, shownPart_);
    if (inPart && keepsPicture()) {
        // Only the changed part is drawn again: cleared, then the whole list clipped to it, so its
        // pixels come out as a full redraw's would and the rest of the kept frame still holds them.
        SDL_RenderSetClipRect(renderer_, &part);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &part);
        clipNow_ = part;
        ++partial_;
    } else {
        // A frame without bars whose first quad hides the whole design area needs no clearing:
        // every pixel is drawn over opaquely.
        const bool noBars = vp.minX() <= 0.0f && vp.minY() <= 0.0f &&
                            vp.maxX() >= static_cast<float>(frameW_) && vp.maxY() >= static_cast<float>(frameH_);
        if (!noBars || !list.startsWithCover({0.0f, 0.0f, area.width, area.height})) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderSetClipRect(renderer_, &clip);
        clipNow_ = clip;
    }
    designClip_ = clip;

    // Design points (y up) to frame pixels (y down); colours and texture coordinates are passed
    // straight from the list's vertices.
    const std::vector<Vertex>& vertices = list.vertices();
    positions_.resize(vertices.size() * 2);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        positions_[2 * i] = vp.minX() + vertices[i].x * s;
        positions_[2 * i + 1] = top - vertices[i].y * s;
    }

    const bool copies = quadPath() == QuadPath::Copy;
    if (!copies) {
        chooseSampling(list);
    }
    const bool nothingChanged = part.w == 0 || part.h == 0;
    for (const DrawBatch& batch : list.batches()) {
        if (batch.indexCount != 0 && !nothingChanged) {
            drawBatch(list, batch, copies);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    dropStaleShown();

    if (headless_) {
        // Nothing presents a headless frame: SDL keeps its commands queued, and the GL driver its
        // work, until something waits for them. Without this every frame drawn would pile up in
        // memory until the next read-back.
        SDL_RenderFlush(renderer_);
        if (glFinish_ != nullptr) {
            glFinish_();
        }
    } else if (sendsPart) {
        sendPart(part, comparesPart);
    } else if (viaSubBuffer) {
        // Only what was drawn again reaches the window; a frame that drew nothing sends nothing.
        const SDL_Rect shown = inPart ? part : SDL_Rect{0, 0, frameW_, frameH_};
        SDL_RenderFlush(renderer_);
        if (!subBuffer_->show(shown, frameH_)) {
            // The window took a new size the driver has not: the next frame is swapped, which
            // brings the driver to it, and drawn whole.
            swapNext_ = true;
            memory_.forget();
            return;
        }
        presented_ = shown;
        if (shown.w > 0 && shown.h > 0) {
            ++presents_;
        }
    } else {
        if (keepFrame_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
        presented_ = {0, 0, frameW_, frameH_};
        ++presents_;
        if (subBuffer_ && !keepFrame_) {
            swapNext_ = false;
            memory_.forget();
        }
    }
}

bool SdlRenderer::readWindowPart(const SDL_Rect& part, std::vector<std::uint8_t>& into) {
    // In the surface's own format: reading is a plain copy of the rows, and no two different
    // pixels can read the same.
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        return false;
    }
    const Uint32 format = surface->format->format;
    into.resize(static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h) * 4u);
    return SDL_RenderReadPixels(renderer_, &part, format, into.data(), part.w * 4) == 0;
}

void SdlRenderer::sendPart(const SDL_Rect& part, bool compare) {
    presented_ = {part.x, part.y, 0, 0};
    SDL_RenderFlush(renderer_);
    if (part.w <= 0 || part.h <= 0) {
        return; // nothing was drawn
    }
    if (compare && readWindowPart(part, drawnPart_) && drawnPart_ == shownPart_) {
        ++unsent_;
        return;
    }
    // Nothing reaches a window that is not on show (nor does SDL's own present send it there),
    // and a part that could not be sent leaves the display behind the surface: either way the
    // next frame is drawn and sent whole.
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0 ||
        SDL_UpdateWindowSurfaceRects(window_, &part, 1) != 0) {
        memory_.forget();
        return;
    }
    // A window surface that SDL shows through a texture of its own (its usual way where there is
    // GL) uploads only the rows sent, though it draws the texture whole either way.
    presented_ = part;
    ++presents_;
}

bool SdlRenderer::keepsPicture() const {
    // A kept frame texture holds the last picture, and so does a back buffer that is never
    // swapped (SubBufferPresent); a GPU window's back buffer is undefined after each swap. SDL's
    // software renderer would keep its window's picture too, but it clips a scaled copy by moving
    // where the copy samples its source, so a part drawn again would come out a shade off the
    // whole frame's pixels (seen: about 3,000 pixels one level off), unless every scaled copy is
    // kept at its shown size and so copied pixel for pixel. Its window
    // surface keeps the picture between presents too.
    if (driver_ == "software") {
        return keepShownSize_;
    }
    return keepFrame_ || subBuffer_ != nullptr;
}

bool SdlRenderer::keepFrameForChanges(bool small) {
    // A window's frame kept in a texture costs a copy to the window every frame: worth it while
    // frames change in small parts (a menu's pointing arrow), not while all of it moves (a round
    // in play). So a small change starts keeping it, and a run of whole frames stops.
    constexpr int kWholeFramesBeforeDirect = 30;
    wholeRun_ = small ? 0 : wholeRun_ + 1;
    if (small && !keepFrame_) {
        keepFrame_ = true;
        keptForChanges_ = true;
        if (!ensureFrameTexture()) {
            keepFrame_ = false;
            keptForChanges_ = false;
        }
        // The new texture holds no picture yet: this frame is drawn whole into it.
        return false;
    }
    if (keptForChanges_ && wholeRun_ >= kWholeFramesBeforeDirect) {
        keepFrame_ = false;
        keptForChanges_ = false;
        if (frame_) {
            SDL_DestroyTexture(frame_);
            frame_ = nullptr;
        }
        captureValid_ = false;
    }
    return keepFrame_;
}

bool SdlRenderer::changedPixels(const FrameMemory::Change& change, const Rect& vp, float s, const SDL_Rect& clip,
                                SDL_Rect& part) const {
    if (change.kind == FrameMemory::Change::Kind::None) {
        part = {clip.x, clip.y, 0, 0};
        return true;
    }
    // Every pixel whose centre a changed quad can reach, old place or new, with a pixel to spare
    // against rounding: more pixels drawn again is still the same picture.
    const Rect& a = change.area;
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(vp.minX() + a.minX() * s)) - 1);
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(vp.minX() + a.maxX() * s)) + 1);
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(vp.maxY() - a.maxY() * s)) - 1);
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(vp.maxY() - a.minY() * s)) + 1);
    part = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // Past half the frame a whole redraw costs about the same and clears more cheaply.
    return static_cast<long>(part.w) * part.h * 2 <= static_cast<long>(clip.w) * clip.h;
}

void SdlRenderer::chooseSampling(const DrawList& list) {
    texelForPixel_.clear();
    const std::vector<Vertex>& vertices = list.vertices();
    const std::vector<std::uint32_t>& indices = list.indices();
    for (const DrawBatch& batch : list.batches()) {
        if (!batch.texture) {
            continue;
        }
        bool exact = batch.indexCount % 6 == 0;
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        for (std::uint32_t i = batch.firstIndex; exact && i + 6 <= end; i += 6) {
            const std::uint32_t b = indices[i];
            const bool quad = indices[i + 1] == b + 1 && indices[i + 2] == b + 2 && indices[i + 3] == b &&
                              indices[i + 4] == b + 2 && indices[i + 5] == b + 3;
            const Vec2 pixels[4] = {{positions_[2 * b], positions_[2 * b + 1]},
                                    {positions_[2 * b + 2], positions_[2 * b + 3]},
                                    {positions_[2 * b + 4], positions_[2 * b + 5]},
                                    {positions_[2 * b + 6], positions_[2 * b + 7]}};
            exact = quad && texelForPixel(classifyQuad(vertices.data() + b, pixels, batch.texture->width(),
                                                       batch.texture->height()));
        }
        // A texture drawn anywhere else this frame stays filtered everywhere.
        auto [it, added] = texelForPixel_.try_emplace(batch.texture, exact);
        if (!added) {
            it->second = it->second && exact;
        }
    }
}

void SdlRenderer::useSampling(SDL_Texture* texture, const Texture* picture) {
    auto* handle = dynamic_cast<SdlTextureHandle*>(picture->rendererHandle());
    auto it = texelForPixel_.find(picture);
    const SDL_ScaleMode wanted =
        it != texelForPixel_.end() && it->second ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (handle == nullptr || handle->scaleMode == wanted) {
        return;
    }
    // SDL sets the sampling at once, binding the texture behind the back of its queued commands:
    // those run first, and SDL is then told the texture is bound.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, wanted);
    SDL_GL_BindTexture(texture, nullptr, nullptr);
    handle->scaleMode = wanted;
}

void SdlRenderer::drawBatch(const DrawList& list, const DrawBatch& batch, bool copies) {
    // Opaque pictures and fills drawn at full alpha replace what is under them: blending them
    // would only make the driver read every covered pixel back for nothing.
    SDL_BlendMode blend = sdlBlend(batch.blend);
    if (batch.blend == BlendMode::Alpha && (!batch.texture || batch.texture->isOpaque()) &&
        fullyOpaque(list, batch)) {
        blend = SDL_BLENDMODE_NONE;
    }
    SDL_Texture* texture = nullptr;
    int textureW = 0;
    int textureH = 0;
    if (batch.texture) {
        texture = textureFor(batch.texture);
        if (!texture) {
            return;
        }
        SDL_SetTextureBlendMode(texture, blend);
        textureW = batch.texture->width();
        textureH = batch.texture->height();
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    if (!copies) {
        if (texture) {
            useSampling(texture, batch.texture);
        }
        drawGeometry(texture, list, batch.firstIndex, batch.indexCount);
        return;
    }

    // Quad by quad: rectangles as copies or fills, runs of anything else as one geometry call,
    // in the list's order so that overlaps come out the same.
    const std::vector<Vertex>& vertices = list.vertices();
    const std::vector<std::uint32_t>& indices = list.indices();
    const std::uint32_t end = batch.firstIndex + batch.indexCount;
    std::uint32_t run = batch.firstIndex;
    for (std::uint32_t i = batch.firstIndex; i + 6 <= end; i += 6) {
        const std::uint32_t b = indices[i];
        const bool quad = indices[i + 1] == b + 1 && indices[i + 2] == b + 2 && indices[i + 3] == b &&
                          indices[i + 4] == b + 2 && indices[i + 5] == b + 3;
        if (!quad) {
            continue;
        }
        const Vec2 pixels[4] = {{positions_[2 * b], positions_[2 * b + 1]},
                                {positions_[2 * b + 2], positions_[2 * b + 3]},
                                {positions_[2 * b + 4], positions_[2 * b + 5]},
                                {positions_[2 * b + 6], positions_[2 * b + 7]}};
        const QuadShape shape = classifyQuad(vertices.data() + b, pixels, textureW, textureH);
        if (!shape.rect) {
            continue;
        }
        if (run < i) {
            drawGeometry(texture, list, run, i - run);
        }
        if (!keepShownSize_ || !texture || !shape.upright() || !drawShown(texture, batch.texture, blend, shape)) {
            drawRect(texture, shape);
        }
        run = i + 6;
    }
    if (run < end) {
        drawGeometry(texture, list, run, end - run);
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

void SdlRenderer::drawGeometry(SDL_Texture* texture, const DrawList& list, std::uint32_t firstIndex,
                               std::uint32_t count) {
    // SDL checks every vertex it is given, so each call gets only its own range.
    const std::uint32_t* first = list.indices().data() + firstIndex;
    auto [lo, hi] = std::minmax_element(first, first + count);
    const std::uint32_t base = *lo;
    indices_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        indices_[i] = first[i] - base;
    }
    const Vertex* v = list.vertices().data() + base;
    SDL_RenderGeometryRaw(renderer_, texture, positions_.data() + 2 * base, 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(&v->color), sizeof(Vertex), &v->u,
                          sizeof(Vertex), static_cast<int>(*hi - base + 1), indices_.data(),
                          static_cast<int>(count), sizeof(std::uint32_t));
}

void SdlRenderer::drawRect(SDL_Texture* texture, const QuadShape& shape) {
    const SDL_FRect dst{shape.x, shape.y, shape.width, shape.height};
    const Color4 c = shape.color;
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_Rect src{shape.sourceX, shape.sourceY, shape.sourceWidth, shape.sourceHeight};
    if (shape.upright()) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    const int flip = (shape.flipX ? SDL_FLIP_HORIZONTAL : 0) | (shape.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, shape.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

std::size_t SdlRenderer::ShownKeyHash::operator()(const ShownKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.picture);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.cx, k.cy, k.cw, k.ch}) {
        h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
    }
    return h;
}

bool SdlRenderer::drawShown(SDL_Texture* texture, const Texture* picture, SDL_BlendMode blend,
                            const QuadShape& shape) {
    const SDL_Rect source{shape.sourceX, shape.sourceY, shape.sourceWidth, shape.sourceHeight};
    // Where SDL's software renderer puts a copy: each number of the rectangle cut to an integer.
    const SDL_Rect at{static_cast<int>(shape.x), static_cast<int>(shape.y), static_cast<int>(shape.width),
                      static_cast<int>(shape.height)};
    if (at.w == source.w && at.h == source.h) {
        return false; // pixel for pixel already
    }
    const SDL_Rect bounds{0, 0, picture->width(), picture->height()};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&source, &bounds, &inside) || !SDL_RectEquals(&inside, &source)) {
        return false;
    }
    // What SDL would leave out, drawing nothing: a copy off the output, of no size, or wholly
    // outside the pixels drawn now.
    const SDL_FRect dst{shape.x, shape.y, shape.width, shape.height};
    const SDL_FRect output{0.0f, 0.0f, static_cast<float>(frameW_), static_cast<float>(frameH_)};
    SDL_Rect reached{};
    if (at.w <= 0 || at.h <= 0 || !SDL_HasIntersectionF(&dst, &output) || !SDL_IntersectRect(&at, &clipNow_, &reached)) {
        return true;
    }
    SDL_Texture* copy = shownCopy(texture, picture, source, at);
    if (!copy) {
        return false;
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureBlendMode(copy, blend);
    SDL_SetTextureColorMod(copy, shape.color.r, shape.color.g, shape.color.b);
    SDL_SetTextureAlphaMod(copy, shape.color.a);
    SDL_RenderCopy(renderer_, copy, nullptr, &at);
    return true;
}

SDL_Texture* SdlRenderer::shownCopy(SDL_Texture* texture, const Texture* picture, const SDL_Rect& source,
                                    const SDL_Rect& at) {
    // SDL scales a copy that reaches past the output whole, into a surface of its own, and cuts
    // that; one inside the output it scales only the part its clip lets through, sampled from
    // the source where that part falls. The design area is the clip of a whole frame.
    SDL_Rect cut{0, 0, at.w, at.h};
    const bool pastOutput = at.x < 0 || at.y < 0 || at.x + at.w > frameW_ || at.y + at.h > frameH_;
    if (!pastOutput) {
        SDL_Rect seen{};
        SDL_IntersectRect(&at, &designClip_, &seen);
        cut = {seen.x - at.x, seen.y - at.y, seen.w, seen.h};
    }
    const ShownKey key{picture->serial(), source.x, source.y, source.w, source.h, at.w, at.h,
                       cut.x, cut.y, cut.w, cut.h};
    auto found = shown_.find(key);
    if (found != shown_.end()) {
        found->second.lastUsed = drawn_;
        return found->second.texture;
    }
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    if (!copy) {
        return nullptr;
    }
    // Scaled as SDL scales for the frame: the same picture, part, size and clip relative to the
    // copy's corner, unblended and untinted as SDL's own in-between surface is; the tint and
    // blending come with the copy to the frame.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    const bool whole = cut.x == 0 && cut.y == 0 && cut.w == at.w && cut.h == at.h;
    SDL_RenderSetClipRect(renderer_, whole ? nullptr : &cut);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect to{0, 0, at.w, at.h};
    SDL_RenderCopy(renderer_, texture, &source, &to);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, &clipNow_);
    shown_.emplace(key, Shown{copy, drawn_});
    shownPixels_ += static_cast<std::size_t>(at.w) * static_cast<std::size_t>(at.h);
    return copy;
}

void SdlRenderer::dropStaleShown() {
    // A copy unused for a while was of a passing size (a picture growing into place); past a few
    // frames' worth of pixels only this frame's are kept.
    constexpr std::size_t kUnusedFrames = 30;
    const std::size_t budget = static_cast<std::size_t>(frameW_) * static_cast<std::size_t>(frameH_) * 8u;
    const bool over = shownPixels_ > budget;
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (drawn_ - it->second.lastUsed > kUnusedFrames || (over && it->second.lastUsed != drawn_)) {
            int w = 0;
            int h = 0;
            SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h);
            shownPixels_ -= static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
            SDL_DestroyTexture(it->second.texture);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::forgetShown() {
    for (auto& [key, copy] : shown_) {
        SDL_DestroyTexture(copy.texture);
    }
    shown_.clear();
    shownPixels_ = 0;
}

bool SdlRenderer::capture() {
    DriverAllocations paused;
    if (captureValid_) {
        return true;
    }
    if (!keepFrame_ || !frame_) {
        Log::write(Log::Level::Error, "renderer: the frame is not kept for reading back");
        return false;
    }
    captured_.assign(static_cast<std::size_t>(frameW_) * static_cast<std::size_t>(frameH_) * 4u, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, captured_.data(), frameW_ * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        Log::write(Log::Level::Error, std::string("renderer: cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    captureValid_ = true;
    return true;
}

Color4 SdlRenderer::readPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= frameW_ || y >= frameH_ || !capture()) {
        return {0, 0, 0, 0};
    }
    const std::uint8_t* p =
        captured_.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(frameW_) + static_cast<std::size_t>(x)) * 4u;
    return {p[0], p[1], p[2], p[3]};
}

const std::vector<std::uint8_t>& SdlRenderer::framePixels() {
    if (!capture()) {
        captured_.clear();
    }
    return captured_;
}

bool SdlRenderer::savePng(const std::string& path) {
    if (!capture()) {
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(captured_.data(), frameW_, frameH_, 32,
                                                              frameW_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::write(Log::Level::Error, "renderer: cannot save " + path + ": " + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        Log::write(Log::Level::Error, "renderer: cannot save " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
