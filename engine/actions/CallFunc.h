#pragma once

#include "engine/actions/FiniteTimeAction.h"

#include <functional>

namespace engine {

/// An instant action that calls `callback` once, on the step it is reached.
class CallFunc : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<CallFunc> create(std::function<void()> callback);
    explicit CallFunc(std::function<void()> callback);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    std::function<void()> callback_;
    bool called_ = false;
};

} // namespace engine
