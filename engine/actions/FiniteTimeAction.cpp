// The clock of an action with a duration: the elapsed time and the progress handed to the update.
#include "engine/actions/FiniteTimeAction.h"

#include "engine/core/TimeTolerance.h"

#include <algorithm>

namespace engine {

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(0.0f, duration)) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0f;
    done_ = false;
}

void FiniteTimeAction::step(float dt) {
    if (done_) {
        return;
    }
    elapsed_ += dt;
    if (elapsed_ + kTimeTolerance >= duration_) {
        // Done before updating: an end state that removes the target stops this action on the way.
        done_ = true;
        update(1.0f);
    } else {
        update(std::max(0.0f, elapsed_ / duration_));
    }
}

} // namespace engine
