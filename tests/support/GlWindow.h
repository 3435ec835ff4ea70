// A GL window on a private X server of its own (Xvfb), and what the server shows in it.
#pragma once

#include "engine/render/SdlRenderer.h"
#include "tests/support/ShownWindow.h"

#include <SDL.h>

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A shown window drawn by SDL's OpenGL renderer on X11, as the desktop player draws one, on an
/// Xvfb server started for it alone (so SDL's video runs on its X11 driver there; nothing else may
/// hold SDL's video meanwhile). After every frame it reads back from the server what the window
/// shows, which is only what reached it: a part drawn but never sent shows up as a display that
/// differs from a whole frame's. Given to the director as its renderer, every frame is read.
class GlWindow : public ShownWindow {
public:
    GlWindow(int width, int height);
    ~GlWindow() override;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Why there is no window ("" when there is one): no Xvfb to start, no X11 in SDL, no GL.
    const std::string& unavailable() const { return unavailable_; }
    SDL_Window* sdlWindow() const { return window_; }
    /// Draws the frame, then reads what the window shows.
    void render(const DrawList& list) override;
    /// Blanks the window on the server, as a window system may when the window is uncovered
    /// (the frame the renderer holds is not touched).
    void blank();
    /// Gives the window a new size, as a user dragging its edge would; false if it did not take it.
    bool resize(int width, int height);

private:
    bool startServer();
    void readDisplay();

    std::string unavailable_;
    pid_t server_ = -1;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
    bool displaySet_ = false;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    // Xlib's calls, from the library SDL's X11 driver loaded (held open here).
    struct Xlib;
    std::unique_ptr<Xlib> xlib_;
};

} // namespace engine
