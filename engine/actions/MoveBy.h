#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the target by `delta` points over `seconds`, from where it is when the action starts.
class MoveBy : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<MoveBy> create(float seconds, Vec2 delta);
    MoveBy(float seconds, Vec2 delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    Vec2 delta_;
    Vec2 start_;
};

} // namespace engine
