// A window drawn by SDL's software renderer, and what its display shows: only what is sent.
#pragma once

#include "engine/render/SdlRenderer.h"
#include "tests/support/ShownWindow.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A shown window on SDL's offscreen video driver drawn by SDL's software renderer (no vsync),
/// with a model of the display behind it that takes what the renderer sent there
/// (`SdlRenderer::lastPresented`), as a real one does.
class SoftwareWindow : public ShownWindow {
public:
    SoftwareWindow(int width, int height);
    ~SoftwareWindow() override;
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    /// Draws the frame, and what it sent reaches the display.
    void render(const DrawList& list) override;

private:
    void takeSent();

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
};

} // namespace engine
