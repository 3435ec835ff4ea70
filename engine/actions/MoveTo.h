#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the target in a straight line to `position` (in its parent's space) over `seconds`; it ends
/// exactly there.
class MoveTo : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<MoveTo> create(float seconds, Vec2 position);
    MoveTo(float seconds, Vec2 position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    Vec2 end_;
    Vec2 start_;
};

} // namespace engine
