#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/core/Listener.h"

#include <functional>

namespace engine {

/// Hears the scroll wheel of a desktop mouse on behalf of a node (see `Events::addListener`). A
/// phone has no wheel; the desktop player reports one so that lists scroll under it.
///
/// `onScroll(location, notches)`: `location` is the pointer in design points (origin bottom-left,
/// y up); `notches` is how far the wheel turned, positive away from the user (scroll up), possibly
/// fractional. Answering true takes the turn: nobody behind hears it. Listeners are asked in reverse
/// drawing order, like touches.
class ScrollListener : public Listener {
public:
    [[nodiscard]] static Ref<ScrollListener> create() { return makeRef<ScrollListener>(); }

    std::function<bool(Vec2 location, float notches)> onScroll;
};

} // namespace engine
