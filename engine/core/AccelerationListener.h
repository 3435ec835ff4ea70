#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Listener.h"

#include <functional>

namespace engine {

/// One accelerometer reading: x, y, z in g (x to the right of the screen, y up it, z out of it) and
/// the time of the reading in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

/// Hears accelerometer readings on behalf of a node (see `Events::addListener`).
class AccelerationListener : public Listener {
public:
    [[nodiscard]] static Ref<AccelerationListener> create() { return makeRef<AccelerationListener>(); }

    std::function<void(const Acceleration&)> onAcceleration;
};

} // namespace engine
