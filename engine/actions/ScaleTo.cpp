// The action that scales its target linearly to given x and y scales.
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

Ref<ScaleTo> ScaleTo::create(float seconds, float scale) {
    return create(seconds, scale, scale);
}

Ref<ScaleTo> ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return makeRef<ScaleTo>(seconds, scaleX, scaleY);
}

ScaleTo::ScaleTo(float seconds, float scaleX, float scaleY)
    : FiniteTimeAction(seconds), endX_(scaleX), endY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    Node* node = target();
    if (node == nullptr) {
        return;
    }
    if (t >= 1.0f) {
        node->setScaleX(endX_);
        node->setScaleY(endY_);
        return;
    }
    node->setScaleX(startX_ + (endX_ - startX_) * t);
    node->setScaleY(startY_ + (endY_ - startY_) * t);
}

Ref<Action> ScaleTo::clone() const {
    return create(getDuration(), endX_, endY_);
}

} // namespace engine
