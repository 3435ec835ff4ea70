// The instant action that calls a callback once.
#include "engine/actions/CallFunc.h"

namespace engine {

Ref<CallFunc> CallFunc::create(std::function<void()> callback) {
    return makeRef<CallFunc>(std::move(callback));
}

CallFunc::CallFunc(std::function<void()> callback) : FiniteTimeAction(0.0f), callback_(std::move(callback)) {}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float) {
    if (called_ || !callback_) {
        return;
    }
    called_ = true;
    callback_();
}

Ref<Action> CallFunc::clone() const {
    return create(callback_);
}

} // namespace engine
