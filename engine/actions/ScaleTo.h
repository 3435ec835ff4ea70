#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// Changes the target's x and y scale linearly to the given values over `seconds`; the end values
/// are exact.
class ScaleTo : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<ScaleTo> create(float seconds, float scale);
    [[nodiscard]] static Ref<ScaleTo> create(float seconds, float scaleX, float scaleY);
    ScaleTo(float seconds, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    float endX_;
    float endY_;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

} // namespace engine
