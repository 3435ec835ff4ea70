// A shown window a test draws into, and what its display holds: only what was sent there.
#pragma once

#include "engine/render/SdlRenderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A window drawn as the desktop player draws one, and its display, which holds only what the
/// renderer sent there: a part drawn but never sent, or sent short, shows up as a display that
/// differs from the frame a whole redraw gives. Given to the director as its renderer, every frame
/// drawn reaches the display.
class ShownWindow : public Renderer {
public:
    /// Null when no window or renderer could be made.
    SdlRenderer* renderer() const { return renderer_.get(); }
    /// The display's pixels, RGBA rows from the top (black before anything was sent).
    const std::vector<std::uint8_t>& display() const { return display_; }

protected:
    ShownWindow(int width, int height)
        : width_(width), height_(height), display_(static_cast<std::size_t>(width) * height * 4u, 0) {}

    int width_;
    int height_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::vector<std::uint8_t> display_;
};

} // namespace engine
