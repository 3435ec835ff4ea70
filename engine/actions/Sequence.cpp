// The sequence action: its parts one after the other, each started and finished at its share of the time.
#include "engine/actions/Sequence.h"

#include "engine/core/TimeTolerance.h"

#include <algorithm>

namespace engine {

Ref<Sequence> Sequence::create(std::initializer_list<Ref<FiniteTimeAction>> actions) {
    return create(std::vector<Ref<FiniteTimeAction>>(actions));
}

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return makeRef<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> actions) : FiniteTimeAction(0.0f) {
    std::erase(actions, nullptr);
    actions_ = std::move(actions);
    float total = 0.0f;
    for (const Ref<FiniteTimeAction>& a : actions_) {
        starts_.push_back(total);
        total += a->getDuration();
    }
    setDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    FiniteTimeAction::stop();
}

void Sequence::update(float t) {
    // The sequence's own time; at the end it is the exact total so every part gets to finish.
    float time = t >= 1.0f ? getDuration() : t * getDuration();
    while (current_ < actions_.size()) {
        FiniteTimeAction& part = *actions_[current_];
        if (!currentStarted_) {
            part.startWithTarget(target());
            currentStarted_ = true;
        }
        float local = time - starts_[current_];
        float length = part.getDuration();
        if (local + kTimeTolerance < length) {
            part.update(std::max(0.0f, local / length));
            return;
        }
        part.update(1.0f);
        // The part may have removed the target, which stops this sequence.
        if (target() == nullptr) {
            return;
        }
        part.stop();
        currentStarted_ = false;
        ++current_;
    }
}

Ref<Action> Sequence::clone() const {
    std::vector<Ref<FiniteTimeAction>> copies;
    for (const Ref<FiniteTimeAction>& a : actions_) {
        Ref<Action> copy = a->clone();
        copies.emplace_back(static_cast<FiniteTimeAction*>(copy.get()));
    }
    return create(std::move(copies));
}

} // namespace engine
