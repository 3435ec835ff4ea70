// A window drawn by SDL's software renderer, and what its display shows: only what is sent.
#pragma once

#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A shown window on SDL's offscreen video driver drawn by SDL's software renderer (no vsync),
/// with a model of the display behind it: the display holds only what the renderer sent there
/// (`SdlRenderer::lastPresented`), as a real one does, so a part drawn but never sent, or sent
/// short, shows up as a display that differs from the frame a whole redraw gives. Given to the
/// director as its renderer, every frame drawn reaches the model.
class SoftwareWindow : public Renderer {
public:
    SoftwareWindow(int width, int height);
    ~SoftwareWindow() override;
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    /// Null when no window or renderer could be made.
    SdlRenderer* renderer() const { return renderer_.get(); }
    /// Draws the frame, and what it sent reaches the display.
    void render(const DrawList& list) override;
    /// The display's pixels, RGBA rows from the top (black before anything was sent).
    const std::vector<std::uint8_t>& display() const { return display_; }

private:
    void takeSent();

    int width_;
    int height_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::vector<std::uint8_t> display_;
};

} // namespace engine
