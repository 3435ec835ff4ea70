#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A node that spans the screen: its content size is the visible size at creation. The screens of
/// the game derive from it.
class Layer : public Node {
public:
    [[nodiscard]] static Ref<Layer> create();
    Layer();
};

} // namespace engine
