#pragma once

#include "engine/actions/Animation.h"
#include "engine/actions/FiniteTimeAction.h"

#include <cstdint>

namespace engine {

/// Plays an `Animation` on its target through `Node::setDisplayFrame`: frame i of a loop shows from
/// time i x delay (within kTimeTolerance), the first one on the first step; the last frame stays at
/// the end. The frame is set only when it changes.
class Animate : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<Animate> create(Ref<Animation> animation);
    explicit Animate(Ref<Animation> animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

    Animation* animation() const { return animation_.get(); }

private:
    Ref<Animation> animation_;
    std::int64_t shown_ = -1;
};

} // namespace engine
