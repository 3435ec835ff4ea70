#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// Does nothing for `seconds` (a pause inside a `Sequence`).
class DelayTime : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<DelayTime> create(float seconds);
    explicit DelayTime(float seconds) : FiniteTimeAction(seconds) {}

    void update(float) override {}
    Ref<Action> clone() const override;
};

} // namespace engine
