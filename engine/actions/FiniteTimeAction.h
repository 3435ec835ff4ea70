#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// An action with a duration in seconds, driven by its progress t in 0..1.
///
/// Timing: each step adds the frame's dt to the elapsed time, beginning with the first step after
/// the action started (the first scheduler pass after `runAction`). The action shows progress
/// elapsed / duration and reaches its end state, exactly, on the step where the elapsed time reaches
/// the duration within kTimeTolerance; it is done from then on. So with dt = 1/60 s a 0.2 s action
/// ends on its 12th step. An action of duration 0 (an instant action) ends on its first step.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

    /// Shows progress `t` (0: start, 1: end). A `Sequence` drives its parts through this directly.
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(float duration);
    void setDuration(float duration) { duration_ = duration; }

private:
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool done_ = false;
};

} // namespace engine
