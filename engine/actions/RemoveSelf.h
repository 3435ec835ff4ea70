#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// An instant action that removes its target from its parent, with cleanup. The target stays alive
/// until the step that runs it returns.
class RemoveSelf : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<RemoveSelf> create();
    RemoveSelf() : FiniteTimeAction(0.0f) {}

    void update(float t) override;
    Ref<Action> clone() const override;
};

} // namespace engine
