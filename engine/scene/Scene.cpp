// The scene: the root the director shows, the size of the visible area.
#include "engine/scene/Scene.h"

#include "engine/core/View.h"

namespace engine {

Ref<Scene> Scene::create() {
    return makeRef<Scene>();
}

Scene::Scene() {
    setContentSize(View::shared().visibleSize());
}

} // namespace engine
