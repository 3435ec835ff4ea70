// The action that restarts its inner action without end, carrying leftover time into the next round.
#include "engine/actions/RepeatForever.h"

#include "engine/core/TimeTolerance.h"

#include <algorithm>

namespace engine {

Ref<RepeatForever> RepeatForever::create(Ref<FiniteTimeAction> action) {
    return makeRef<RepeatForever>(std::move(action));
}

RepeatForever::RepeatForever(Ref<FiniteTimeAction> action) : inner_(std::move(action)) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0f;
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void RepeatForever::step(float dt) {
    if (!inner_ || target() == nullptr) {
        return;
    }
    float length = inner_->getDuration();
    if (length <= 0.0f) {
        // An instant inner action runs once a step; looping it within a step would never end.
        inner_->update(1.0f);
        if (target() != nullptr) {
            inner_->stop();
            inner_->startWithTarget(target());
        }
        return;
    }
    elapsed_ += dt;
    while (elapsed_ + kTimeTolerance >= length) {
        inner_->update(1.0f);
        if (target() == nullptr) {
            return;
        }
        inner_->stop();
        elapsed_ -= length;
        inner_->startWithTarget(target());
    }
    inner_->update(std::max(0.0f, elapsed_ / length));
}

void RepeatForever::stop() {
    if (inner_) {
        inner_->stop();
    }
    Action::stop();
}

Ref<Action> RepeatForever::clone() const {
    if (!inner_) {
        return create(nullptr);
    }
    Ref<Action> copy = inner_->clone();
    return create(Ref<FiniteTimeAction>(static_cast<FiniteTimeAction*>(copy.get())));
}

} // namespace engine
