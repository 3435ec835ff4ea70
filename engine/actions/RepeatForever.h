#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// Repeats an action without end: each time it ends it starts again from the target's state at that
/// moment (so a repeated MoveBy keeps going). Time left over at the end of a round carries into the
/// next, so rounds keep the inner action's length exactly. Never done; stop it or remove the node.
class RepeatForever : public Action {
public:
    [[nodiscard]] static Ref<RepeatForever> create(Ref<FiniteTimeAction> action);
    explicit RepeatForever(Ref<FiniteTimeAction> action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Ref<Action> clone() const override;

    FiniteTimeAction* inner() const { return inner_.get(); }

private:
    Ref<FiniteTimeAction> inner_;
    float elapsed_ = 0.0f;
};

} // namespace engine
