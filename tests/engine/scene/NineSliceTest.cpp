// The nine-slice picture: stretched with corners unscaled, small sizes, and its pixels.
#include "engine/scene/NineSlice.h"
#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"
#include "tests/engine/render/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

constexpr Color4 kCorner{255, 0, 0, 255};
constexpr Color4 kEdge{0, 255, 0, 255};
constexpr Color4 kCentre{0, 0, 255, 255};

// "square_16x16.png"-like: 16 x 16 with a centre part of 8 x 8 at (4, 4). Corners red, edges
// green, centre blue.
class NineSliceTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.writePng("square.png", 16, 16, [](int x, int y) {
            bool midX = x >= 4 && x < 12;
            bool midY = y >= 4 && y < 12;
            return midX && midY ? kCentre : (midX || midY ? kEdge : kCorner);
        });
    }
    test::TempResources files;
};

TEST_F(NineSliceTest, StretchesToItsPreferredSizeWithCornersUnscaled) {
    Ref<NineSlice> box = NineSlice::create("square.png", {4, 4, 8, 8});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(16, 16));
    box->setPreferredSize({100.0f, 50.0f});
    EXPECT_EQ(box->getContentSize(), Size(100, 50));
    box->setAnchorPoint({0.0f, 0.0f});

    DrawList list;
    box->visit(list, Affine::identity(), 1.0f);
    ASSERT_EQ(list.vertices().size(), 36u);
    // Quads go bottom row first, left to right: corners 4 x 4, edges and centre stretched.
    auto quad = [&](int i) {
        const Vertex& bl = list.vertices()[static_cast<std::size_t>(i) * 4];
        const Vertex& tr = list.vertices()[static_cast<std::size_t>(i) * 4 + 2];
        return Rect(bl.x, bl.y, tr.x - bl.x, tr.y - bl.y);
    };
    EXPECT_EQ(quad(0), Rect(0, 0, 4, 4));
    EXPECT_EQ(quad(1), Rect(4, 0, 92, 4));
    EXPECT_EQ(quad(4), Rect(4, 4, 92, 42));
    EXPECT_EQ(quad(8), Rect(96, 46, 4, 4));
}

TEST_F(NineSliceTest, CornersShrinkWhenTheSizeIsSmallerThanThey) {
    Ref<NineSlice> box = NineSlice::create("square.png", {4, 4, 8, 8});
    box->setAnchorPoint({0.0f, 0.0f});
    box->setPreferredSize({4.0f, 30.0f});
    DrawList list;
    box->visit(list, Affine::identity(), 1.0f);
    // No centre column: two columns of 2 points, three rows.
    ASSERT_EQ(list.vertices().size(), 24u);
    EXPECT_FLOAT_EQ(list.vertices()[1].x, 2.0f);
    EXPECT_FLOAT_EQ(list.vertices()[5].x, 4.0f);
}

TEST_F(NineSliceTest, PixelsShowUnscaledCornersAndStretchedEdges) {
    Size savedFrame = View::shared().frameSize();
    Size savedDesign = View::shared().designSize();
    View::shared().setFrameSize({120.0f, 80.0f});
    View::shared().setDesignResolution(120.0f, 80.0f);
    auto renderer = SdlRenderer::createHeadless({120.0f, 80.0f});
    ASSERT_NE(renderer, nullptr);

    Ref<NineSlice> box = NineSlice::create("square.png", {4, 4, 8, 8});
    box->setPreferredSize({100.0f, 60.0f});
    box->setPosition(60.0f, 40.0f); // spans 10..110 x 10..70
    DrawList list;
    box->visit(list, Affine::identity(), 1.0f);
    renderer->render(list);

    auto at = [&](float x, float y) {
        Vec2 p = View::shared().designToPixel({x, y});
        return renderer->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto same = [](Color4 a, Color4 b) {
        return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
    };
    // Corners stay 4 points: red inside them, green just past them along the edges.
    EXPECT_TRUE(same(at(11.5f, 11.5f), kCorner));
    EXPECT_TRUE(same(at(108.5f, 68.5f), kCorner));
    EXPECT_TRUE(same(at(20.0f, 11.5f), kEdge));
    EXPECT_TRUE(same(at(11.5f, 40.0f), kEdge));
    EXPECT_TRUE(same(at(60.0f, 40.0f), kCentre));
    EXPECT_TRUE(same(at(20.0f, 20.0f), kCentre));

    renderer.reset();
    View::shared().setFrameSize(savedFrame);
    View::shared().setDesignResolution(savedDesign.width, savedDesign.height);
}

} // namespace
} // namespace engine
