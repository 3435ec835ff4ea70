// The action that moves its target in a straight line to a position, ending exactly there.
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<MoveTo> MoveTo::create(float seconds, Vec2 position) {
    return makeRef<MoveTo>(seconds, position);
}

MoveTo::MoveTo(float seconds, Vec2 position) : FiniteTimeAction(seconds), end_(position) {}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (Node* node = target()) {
        // start + (end - start) * 1 need not round to end, so the end state is set as given.
        node->setPosition(t >= 1.0f ? end_ : start_ + (end_ - start_) * t);
    }
}

Ref<Action> MoveTo::clone() const {
    return create(getDuration(), end_);
}

} // namespace engine
