#pragma once

#include "engine/base/Vec2.h"

namespace engine {

/// One finger on the screen. Locations are in design points (origin bottom-left, y up); the raw
/// location is in frame pixels (origin top-left, y down) as the platform reported it.
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location, Vec2 pixels)
        : id_(id), start_(location), previous_(location), location_(location), pixels_(pixels) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getLocationInPixels() const { return pixels_; }
    /// Movement since the previous event of this touch.
    Vec2 getDelta() const { return location_ - previous_; }

    /// Moves the touch on: the current location becomes the previous one.
    void moveTo(Vec2 location, Vec2 pixels) {
        previous_ = location_;
        location_ = location;
        pixels_ = pixels;
    }

private:
    int id_ = 0;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
    Vec2 pixels_;
};

} // namespace engine
