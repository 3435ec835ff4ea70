// The view's show-all fit: the whole band shown with bars, and points converted y up.
#include "engine/core/View.h"
#include "engine/core/Director.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct BandCase {
    const char* name;
    Size frame;
    float designHeight;
    float scale;   // pixels per point
    float barTop;  // pixels above (and below)
    float barSide; // pixels left (and right)
};

class ShowAllTest : public EngineFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(ShowAllTest, ShowsTheWholeBandWithBarsAndConvertsYUp) {
    const BandCase& c = GetParam();
    setScreen(c.frame, {640.0f, c.designHeight});
    const View& v = Director::instance().view();
    EXPECT_NEAR(v.scale(), c.scale, 1e-4f);
    EXPECT_NEAR(v.barHeightPixels(), c.barTop, 1e-3f);
    EXPECT_NEAR(v.barWidthPixels(), c.barSide, 1e-3f);
    EXPECT_EQ(Director::instance().visibleSize(), (Size{640.0f, c.designHeight}));

    // The top-left corner of the shown band is design (0, height); the bottom-right is (640, 0).
    Vec2 topLeft = v.pixelToDesign({c.barSide, c.barTop});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, c.designHeight, 1e-2f);
    Vec2 bottomRight = v.pixelToDesign({c.frame.width - c.barSide, c.frame.height - c.barTop});
    EXPECT_NEAR(bottomRight.x, 640.0f, 1e-2f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-2f);
    Vec2 back = v.designToPixel(v.pixelToDesign({123.0f, 456.0f}));
    EXPECT_NEAR(back.x, 123.0f, 1e-2f);
    EXPECT_NEAR(back.y, 456.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ShowAllTest,
    ::testing::Values(
        BandCase{"Band960", {640, 960}, 960, 1.0f, 0, 0},
        BandCase{
            "Band1066", {800, 1280}, 1066, 1280.0f / 1066.0f, 0, (800.0f - 640.0f * 1280.0f / 1066.0f) / 2},
        BandCase{"Band1136", {1080, 1920}, 1136, 1.6875f, 1.5f, 0},
        BandCase{"Band1194", {1080, 2052}, 1194, 1.6875f, (2052.0f - 1194.0f * 1.6875f) / 2, 0},
        BandCase{"Band1252", {1080, 2160}, 1252, 1.6875f, 23.625f, 0},
        BandCase{"WideTablet", {1536, 2048}, 960, 2048.0f / 960.0f, 0, (1536.0f - 2048.0f / 1.5f) / 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
