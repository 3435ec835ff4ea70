// Affine transforms: rotation, composition, the inverse and a turned rectangle's bounds.
#include "engine/base/Affine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST(AffineTest, RotatesClockwiseAndComposesInnerFirst) {
    expectNear(Affine::rotation(90).apply({1, 0}), {0, -1});
    expectNear(Affine::rotation(-90).apply({1, 0}), {0, 1});
    // Scale first, then move: (2, 3) * 2 + (10, 0).
    Affine t = Affine::translation(10, 0) * Affine::scaling(2, 2);
    expectNear(t.apply({2, 3}), {14, 6});
}

TEST(AffineTest, InverseUndoesAndBoundsCoverTheTurnedRect) {
    Affine t = Affine::translation(5, -7) * Affine::rotation(30) * Affine::scaling(2, 0.5f);
    expectNear(t.inverse().apply(t.apply({3, 4})), {3, 4});
    Rect box = Affine::rotation(45).applyRect({0, 0, 10, 10});
    EXPECT_NEAR(box.size.width, 14.1421f, 1e-3f);
    EXPECT_NEAR(box.size.height, 14.1421f, 1e-3f);
}

} // namespace
} // namespace engine
