#pragma once

#include "engine/actions/FiniteTimeAction.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Runs its actions one after the other on the same target; its duration is the sum of theirs.
///
/// A part starts when the sequence's time reaches the part's start (the end of the part before) and
/// ends on the step the time reaches its end, within kTimeTolerance; the next part starts in that
/// same step, so an instant part (CallFunc, RemoveSelf) runs on the step it is reached, and the
/// parts' timing is that of one action of the total length. If a part removes the target (a
/// RemoveSelf), the rest of the sequence is dropped with it.
class Sequence : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<Sequence> create(std::initializer_list<Ref<FiniteTimeAction>> actions);
    [[nodiscard]] static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions);
    explicit Sequence(std::vector<Ref<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ref<Action> clone() const override;

    std::size_t size() const { return actions_.size(); }

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::vector<float> starts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
