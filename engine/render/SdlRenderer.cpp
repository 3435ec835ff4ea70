#include "engine/render/SdlRenderer.h"

#include "engine/core/DriverAllocations.h"
#include "engine/core/View.h"
#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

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
        : owner_(std::move(owner)), texture_(texture) {}
    ~SdlTextureHandle() override {
        if (owner_->renderer) {
            DriverAllocations paused;
            SDL_DestroyTexture(texture_);
        }
    }
    const SdlRenderer::Context* owner() const { return owner_.get(); }
    SDL_Texture* texture() const { return texture_; }

private:
    std::shared_ptr<SdlRenderer::Context> owner_;
    SDL_Texture* texture_;
};

int driverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(Size framePixels) {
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
        std::fprintf(stderr, "renderer: cannot start SDL video: %s\n", SDL_GetError());
        return nullptr;
    }
    const int w = std::max(1, static_cast<int>(std::lround(framePixels.width)));
    const int h = std::max(1, static_cast<int>(std::lround(framePixels.height)));
    // The software renderer blends tinted geometry about ten times slower, so it comes last.
    for (const char* driver : {"opengl", "opengles2", "software"}) {
        int index = driverIndex(driver);
        if (index < 0) {
            continue;
        }
        const bool gl = std::strcmp(driver, "software") != 0;
        SDL_Window* window =
            SDL_CreateWindow("headless", 0, 0, w, h, SDL_WINDOW_HIDDEN | (gl ? SDL_WINDOW_OPENGL : 0));
        if (!window) {
            continue;
        }
        SDL_Renderer* renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) {
            SDL_DestroyWindow(window);
            continue;
        }
        if (!gl) {
            std::fprintf(stderr, "renderer: no OpenGL through EGL; using SDL's software renderer (slow)\n");
        }
        std::unique_ptr<SdlRenderer> made(new SdlRenderer(window, renderer, true, true));
        if (made->ensureFrameTexture()) {
            return made;
        }
    }
    std::fprintf(stderr, "renderer: no headless renderer could be made: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    DriverAllocations paused;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        std::fprintf(stderr, "renderer: no accelerated renderer (%s); using SDL's software renderer\n",
                     SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        std::fprintf(stderr, "renderer: cannot make a renderer for the window: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> made(new SdlRenderer(window, renderer, false, false));
    if (!made->ensureFrameTexture()) {
        std::fprintf(stderr, "renderer: cannot make the frame texture: %s\n", SDL_GetError());
        return nullptr;
    }
    return made;
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, bool headless, bool ownsWindow)
    : window_(window), renderer_(renderer), context_(std::make_shared<Context>()), headless_(headless),
      ownsWindow_(ownsWindow) {
    context_->renderer = renderer;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        driver_ = info.name;
    }
    if (headless_ && driver_ != "software") {
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
}

SdlRenderer::~SdlRenderer() {
    DriverAllocations paused;
    // Texture handles that outlive us must not touch the destroyed renderer.
    context_->renderer = nullptr;
    SDL_DestroyRenderer(renderer_);
    if (ownsWindow_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlRenderer::ensureFrameTexture() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return false;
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

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture->rendererHandle());
    if (handle && handle->owner() == context_.get()) {
        return handle->texture();
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture->width(), texture->height());
    if (!t) {
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, texture->pixels().data(), texture->width() * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    texture->setRendererHandle(std::make_unique<SdlTextureHandle>(context_, t));
    ++uploads_;
    return t;
}

void SdlRenderer::render(const DrawList& list) {
    // The driver compiles its shaders on first use and keeps them.
    DriverAllocations paused;
    if (!ensureFrameTexture()) {
        return;
    }
    captureValid_ = false;
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    // Show-all: the design area at one uniform scale, centred; the rest stays black.
    View view;
    view.setFrameSize(frameSize());
    Size design = View::shared().designSize();
    view.setDesignResolution(design.width, design.height);
    const Rect vp = view.viewportPixels();
    const float s = view.scale();
    SDL_Rect clip{static_cast<int>(std::lround(vp.minX())), static_cast<int>(std::lround(vp.minY())),
                  static_cast<int>(std::lround(vp.size.width)),
                  static_cast<int>(std::lround(vp.size.height))};
    SDL_RenderSetClipRect(renderer_, &clip);

    // Design points (y up) to frame pixels (y down); colours and texture coordinates are passed
    // straight from the list's vertices.
    const std::vector<Vertex>& vertices = list.vertices();
    positions_.resize(vertices.size() * 2);
    const float top = vp.maxY();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        positions_[2 * i] = vp.minX() + vertices[i].x * s;
        positions_[2 * i + 1] = top - vertices[i].y * s;
    }

    const std::vector<std::uint32_t>& indices = list.indices();
    for (const DrawBatch& batch : list.batches()) {
        if (batch.indexCount == 0) {
            continue;
        }
        // SDL checks every vertex it is given, so each call gets only its batch's own range.
        const std::uint32_t* first = indices.data() + batch.firstIndex;
        auto [lo, hi] = std::minmax_element(first, first + batch.indexCount);
        const std::uint32_t base = *lo;
        indices_.resize(batch.indexCount);
        for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
            indices_[i] = first[i] - base;
        }
        SDL_Texture* texture = nullptr;
        if (batch.texture) {
            texture = textureFor(batch.texture);
            if (!texture) {
                continue;
            }
            SDL_SetTextureBlendMode(texture, sdlBlend(batch.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batch.blend));
        }
        const Vertex* v = vertices.data() + base;
        SDL_RenderGeometryRaw(renderer_, texture, positions_.data() + 2 * base, 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(&v->color), sizeof(Vertex), &v->u,
                              sizeof(Vertex), static_cast<int>(*hi - base + 1), indices_.data(),
                              static_cast<int>(batch.indexCount), sizeof(std::uint32_t));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);

    if (headless_) {
        // Nothing presents a headless frame: SDL keeps its commands queued, and the GL driver its
        // work, until something waits for them. Without this every frame drawn would pile up in
        // memory until the next read-back.
        SDL_RenderFlush(renderer_);
        if (glFinish_ != nullptr) {
            glFinish_();
        }
    } else {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }
}

bool SdlRenderer::capture() {
    DriverAllocations paused;
    if (captureValid_) {
        return true;
    }
    captured_.assign(static_cast<std::size_t>(frameW_) * static_cast<std::size_t>(frameH_) * 4u, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, captured_.data(), frameW_ * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        std::fprintf(stderr, "renderer: cannot read the frame back: %s\n", SDL_GetError());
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

bool SdlRenderer::savePng(const std::string& path) {
    if (!capture()) {
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(captured_.data(), frameW_, frameH_, 32,
                                                              frameW_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "renderer: cannot save %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::fprintf(stderr, "renderer: cannot save %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
