#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director shows. Its content size is the visible size at creation.
class Scene : public Node {
public:
    [[nodiscard]] static Ref<Scene> create();
    Scene();
};

} // namespace engine
