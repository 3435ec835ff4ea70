#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Listener.h"

#include <functional>

namespace engine {

/// Keys the platform reports. On a phone only Back (and Menu) exist.
enum class KeyCode { Back, Menu, Other };

/// Hears key presses on behalf of a node (see `Events::addListener`). Every listener whose node runs
/// hears every key, the node drawn last first.
class KeyListener : public Listener {
public:
    [[nodiscard]] static Ref<KeyListener> create() { return makeRef<KeyListener>(); }

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

} // namespace engine
