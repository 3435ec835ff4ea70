// The instant action that takes its target out of its parent, keeping it alive through the step.
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<RemoveSelf> RemoveSelf::create() {
    return makeRef<RemoveSelf>();
}

void RemoveSelf::update(float) {
    if (Node* node = target()) {
        node->removeFromParent();
    }
}

Ref<Action> RemoveSelf::clone() const {
    return create();
}

} // namespace engine
