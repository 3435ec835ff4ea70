// A window drawn by SDL's software renderer, and a model of its display that only what is sent reaches.
#include "tests/support/SoftwareWindow.h"

#include "tests/support/Emulator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace engine {

SoftwareWindow::SoftwareWindow(int width, int height) : ShownWindow(width, height) {
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (!videoStarted_) {
        return;
    }
    window_ = SDL_CreateWindow("software window", 0, 0, width, height, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
        return;
    }
    // SDL's own settings pick its software renderer, and keep it from pausing each whole present
    // for a vsync it would only pretend to have.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // SDL shows a software window's surface through a GL texture where it can, as on a desktop.
    // Under the emulator that GL is softpipe, emulated, and drawing the whole texture at every
    // present takes minutes a test: there the window keeps the surface SDL's video driver gives.
    // What the renderer sends, skips and reads back is the same either way.
    const bool plainSurface = test_support::emulatedGlIsSoftpipe();
    if (plainSurface) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    renderer_ = SdlRenderer::createForWindow(window_);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
    if (plainSurface) {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
}

SoftwareWindow::~SoftwareWindow() {
    renderer_.reset();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SoftwareWindow::render(const DrawList& list) {
    renderer_->render(list);
    takeSent();
}

void SoftwareWindow::takeSent() {
    const SDL_Rect sent = renderer_->lastPresented();
    if (sent.w <= 0 || sent.h <= 0) {
        return;
    }
    ASSERT_TRUE(sent.x >= 0 && sent.y >= 0 && sent.x + sent.w <= width_ && sent.y + sent.h <= height_)
        << "sent " << sent.x << "," << sent.y << " " << sent.w << "x" << sent.h;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(sent.w) * sent.h * 4u);
    ASSERT_EQ(SDL_RenderReadPixels(renderer_->sdlRenderer(), &sent, SDL_PIXELFORMAT_RGBA32, rows.data(), sent.w * 4),
              0)
        << SDL_GetError();
    const std::size_t row = static_cast<std::size_t>(sent.w) * 4u;
    for (int y = 0; y < sent.h; ++y) {
        std::memcpy(display_.data() + (static_cast<std::size_t>(sent.y + y) * width_ + sent.x) * 4u,
                    rows.data() + static_cast<std::size_t>(y) * row, row);
    }
}

} // namespace engine
