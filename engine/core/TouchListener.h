#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Listener.h"
#include "engine/core/Touch.h"

#include <functional>

namespace engine {

/// Hears touches one by one on behalf of a node (see `Events::addListener`).
///
/// `onTouchBegan` answers whether the listener claims the touch; only a claimer hears the touch's
/// moved, ended and cancelled events. A claimer that swallows keeps the touch from every listener
/// behind it. A listener without `onTouchBegan` never claims.
class TouchListener : public Listener {
public:
    [[nodiscard]] static Ref<TouchListener> create() { return makeRef<TouchListener>(); }

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

} // namespace engine
