// The action that moves its target by an offset from where it started.
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<MoveBy> MoveBy::create(float seconds, Vec2 delta) {
    return makeRef<MoveBy>(seconds, delta);
}

MoveBy::MoveBy(float seconds, Vec2 delta) : FiniteTimeAction(seconds), delta_(delta) {}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (Node* node = target()) {
        node->setPosition(start_ + delta_ * t);
    }
}

Ref<Action> MoveBy::clone() const {
    return create(getDuration(), delta_);
}

} // namespace engine
