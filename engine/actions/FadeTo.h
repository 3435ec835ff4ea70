#pragma once

#include "engine/actions/FiniteTimeAction.h"

#include <cstdint>

namespace engine {

/// Changes the target's opacity from its value at the start to `opacity` over `seconds`. In between
/// the opacity is the linear value rounded down; the end value is exact.
class FadeTo : public FiniteTimeAction {
public:
    [[nodiscard]] static Ref<FadeTo> create(float seconds, std::uint8_t opacity);
    FadeTo(float seconds, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

/// Fades the target to opacity 0.
class FadeOut : public FadeTo {
public:
    [[nodiscard]] static Ref<FadeOut> create(float seconds);
    explicit FadeOut(float seconds) : FadeTo(seconds, 0) {}
    Ref<Action> clone() const override;
};

/// Fades the target to opacity 255.
class FadeIn : public FadeTo {
public:
    [[nodiscard]] static Ref<FadeIn> create(float seconds);
    explicit FadeIn(float seconds) : FadeTo(seconds, 255) {}
    Ref<Action> clone() const override;
};

} // namespace engine
