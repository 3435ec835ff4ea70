// The frame animation action: which frame of the animation shows at the elapsed time, set on change.
#include "engine/actions/Animate.h"

#include "engine/core/TimeTolerance.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

Ref<Animate> Animate::create(Ref<Animation> animation) {
    return makeRef<Animate>(std::move(animation));
}

Animate::Animate(Ref<Animation> animation)
    : FiniteTimeAction(animation ? animation->duration() : 0.0f), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    shown_ = -1;
}

void Animate::update(float t) {
    Node* node = target();
    if (node == nullptr || !animation_ || animation_->frames().empty()) {
        return;
    }
    const auto& frames = animation_->frames();
    // 64-bit on every processor (a long is 32 bits on 32-bit ARM): frames times loops.
    const std::int64_t count = static_cast<std::int64_t>(frames.size());
    const std::int64_t total = count * static_cast<std::int64_t>(animation_->loops());
    std::int64_t slot = total - 1;
    float delay = animation_->delayPerFrame();
    if (t < 1.0f && delay > 0.0f) {
        float time = t * getDuration();
        slot = std::min(total - 1, static_cast<std::int64_t>(std::floor((time + kTimeTolerance) / delay)));
    }
    const std::int64_t index = slot % count;
    if (index != shown_) {
        shown_ = index;
        node->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
    }
}

Ref<Action> Animate::clone() const {
    return create(animation_);
}

} // namespace engine
