#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

/// The view the game draws into: the device frame in pixels and the design area shown in it with
/// the show-all policy (the whole design area visible at one uniform scale, black bars above and
/// below or at the sides where the shapes differ).
class View {
public:
    /// The view of the running app.
    static View& shared();

    /// The device frame in pixels.
    void setFrameSize(Size pixels) { frame_ = pixels; }
    Size frameSize() const { return frame_; }

    /// The design area in points, always shown whole (show-all).
    void setDesignResolution(float width, float height) { design_ = {width, height}; }
    Size designSize() const { return design_; }

    /// Pixels per design point.
    float scale() const;
    /// The part of the frame, in pixels from the top-left corner (y down), that shows the design area.
    Rect viewportPixels() const;
    /// Height in pixels of one of the bars above and below (0 when none).
    float barHeightPixels() const;
    /// Width in pixels of one of the bars at the sides (0 when none).
    float barWidthPixels() const;

    /// A point in frame pixels (origin top-left, y down) to design points (origin bottom-left of
    /// the design area, y up). Points on the bars fall outside 0..design size.
    Vec2 pixelToDesign(Vec2 pixels) const;
    /// A point in design points to frame pixels (origin top-left, y down).
    Vec2 designToPixel(Vec2 design) const;

    /// With show-all, the visible area is the design area.
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return {0.0f, 0.0f}; }

    /// Target seconds between frames.
    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float animationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool displayStats() const { return stats_; }

private:
    Size frame_{640.0f, 1136.0f};
    Size design_{640.0f, 1136.0f};
    float interval_ = 1.0f / 60.0f;
    bool stats_ = false;
};

} // namespace engine
