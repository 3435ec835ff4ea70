// The layer: a node the size of the visible area.
#include "engine/scene/Layer.h"

#include "engine/core/View.h"

namespace engine {

Ref<Layer> Layer::create() {
    return makeRef<Layer>();
}

Layer::Layer() {
    setContentSize(View::shared().visibleSize());
}

} // namespace engine
