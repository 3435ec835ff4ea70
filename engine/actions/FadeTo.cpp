// The opacity actions: a linear fade to a given opacity, rounded down on the way, and the fade out.
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<FadeTo> FadeTo::create(float seconds, std::uint8_t opacity) {
    return makeRef<FadeTo>(seconds, opacity);
}

FadeTo::FadeTo(float seconds, std::uint8_t opacity) : FiniteTimeAction(seconds), to_(opacity) {}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    Node* node = target();
    if (node == nullptr) {
        return;
    }
    if (t >= 1.0f) {
        node->setOpacity(to_);
        return;
    }
    float value = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    node->setOpacity(static_cast<std::uint8_t>(value));
}

Ref<Action> FadeTo::clone() const {
    return create(getDuration(), to_);
}

Ref<FadeOut> FadeOut::create(float seconds) {
    return makeRef<FadeOut>(seconds);
}

Ref<Action> FadeOut::clone() const {
    return create(getDuration());
}

Ref<FadeIn> FadeIn::create(float seconds) {
    return makeRef<FadeIn>(seconds);
}

Ref<Action> FadeIn::clone() const {
    return create(getDuration());
}

} // namespace engine
