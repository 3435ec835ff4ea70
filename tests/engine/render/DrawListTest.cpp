// The draw list: covering quads hide what came before, tails, hidden quads left out, the drawn area.
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

void addRect(DrawList& list, const Texture* texture, Rect r, Color4 tint = {255, 255, 255, 255},
             BlendMode blend = BlendMode::Alpha) {
    const Vertex corners[4] = {{r.minX(), r.minY(), 0, 1, tint},
                               {r.maxX(), r.minY(), 1, 1, tint},
                               {r.maxX(), r.maxY(), 1, 0, tint},
                               {r.minX(), r.maxY(), 0, 0, tint}};
    list.addQuad(texture, corners, blend);
}

Ref<Texture> filled(std::uint8_t alpha) {
    std::vector<std::uint8_t> px(16, 255);
    px[3] = alpha;
    return Texture::create(2, 2, std::move(px));
}

// A tail from the middle of a quad would split its triangles from its corners.
TEST(DrawListTest, ATailFromInsideAQuadBreaksAPrecondition) {
#ifdef NDEBUG
    GTEST_SKIP() << "preconditions are checked in Debug builds";
#else
    DrawList list;
    addRect(list, nullptr, {0, 0, 10, 10});
    addRect(list, nullptr, {10, 10, 10, 10});
    EXPECT_EQ(list.tail(6).indices().size(), 6u);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(static_cast<void>(list.tail(3)), "must start a quad");
#endif
}

TEST(DrawListTest, TheLastOpaqueFullScreenQuadHidesWhatCameBefore) {
    const Rect screen{0, 0, 100, 200};
    Ref<Texture> opaque = filled(255);
    Ref<Texture> holed = filled(0);
    struct Case {
        const char* name;
        const Texture* texture;
        Rect rect;
        Color4 tint;
        BlendMode blend;
        bool covers;
    };
    const Case cases[] = {
        {"solid over the whole screen",
         nullptr,
         {-10, -10, 120, 220},
         {0, 0, 0, 255},
         BlendMode::Alpha,
         true},
        {"opaque picture", opaque.get(), screen, {255, 255, 255, 255}, BlendMode::Alpha, true},
        {"picture with a hole", holed.get(), screen, {255, 255, 255, 255}, BlendMode::Alpha, false},
        {"translucent tint", nullptr, screen, {0, 0, 0, 254}, BlendMode::Alpha, false},
        {"added light", nullptr, screen, {0, 0, 0, 255}, BlendMode::Additive, false},
        {"short of the top", nullptr, {0, 0, 100, 199}, {0, 0, 0, 255}, BlendMode::Alpha, false},
    };
    for (const Case& c : cases) {
        DrawList list;
        addRect(list, nullptr, {10, 10, 20, 20}, {255, 0, 0, 255});
        addRect(list, c.texture, c.rect, c.tint, c.blend);
        addRect(list, nullptr, {40, 40, 20, 20}, {0, 255, 0, 255});
        EXPECT_EQ(list.lastCover(screen), c.covers ? 6u : 0u) << c.name;
        EXPECT_FALSE(list.startsWithCover(screen)) << c.name;
        // The same quad first: nothing before it (the frame's clearing) can be seen.
        DrawList first;
        addRect(first, c.texture, c.rect, c.tint, c.blend);
        addRect(first, nullptr, {40, 40, 20, 20}, {0, 255, 0, 255});
        EXPECT_EQ(first.startsWithCover(screen), c.covers) << c.name;
    }
    EXPECT_FALSE(DrawList().startsWithCover(screen));
}

TEST(DrawListTest, TailKeepsTheQuadsFromTheCoverOnInTheirBatches) {
    Ref<Texture> opaque = filled(255);
    DrawList list;
    addRect(list, nullptr, {10, 10, 20, 20});
    addRect(list, opaque.get(), {0, 0, 100, 200});
    addRect(list, opaque.get(), {5, 5, 10, 10});
    addRect(list, nullptr, {40, 40, 20, 20}, {0, 255, 0, 255});
    ASSERT_EQ(list.lastCover({0, 0, 100, 200}), 6u);

    const DrawList tail = list.tail(6);
    ASSERT_EQ(tail.vertices().size(), 12u);
    EXPECT_EQ(tail.vertices()[0].x, 0.0f);
    EXPECT_EQ(tail.vertices()[4].x, 5.0f);
    ASSERT_EQ(tail.batches().size(), 2u);
    EXPECT_EQ(tail.batches()[0].texture, opaque.get());
    EXPECT_EQ(tail.batches()[0].firstIndex, 0u);
    EXPECT_EQ(tail.batches()[0].indexCount, 12u);
    EXPECT_EQ(tail.batches()[1].texture, nullptr);
    EXPECT_EQ(tail.batches()[1].firstIndex, 12u);
    const std::vector<std::uint32_t> firstQuad(tail.indices().begin(), tail.indices().begin() + 6);
    EXPECT_EQ(firstQuad, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(tail.indices().back(), 11u);
}

TEST(DrawListTest, QuadsUnderALaterOpaqueQuadAreLeftOut) {
    Ref<Texture> opaque = filled(255);
    Ref<Texture> holed = filled(0);
    const Rect panel{20, 20, 60, 60};
    struct Case {
        const char* name;
        Rect under;           // the quad drawn first
        const Texture* cover; // drawn over it at `panel`
        Color4 tint;
        BlendMode blend;
        bool hidden;
    };
    const Case cases[] = {
        {"inside an opaque picture", {30, 30, 10, 10}, opaque.get(), {255, 255, 255, 255}, BlendMode::Alpha, true},
        {"edge to edge with a solid panel", panel, nullptr, {0, 0, 255, 255}, BlendMode::Alpha, true},
        {"out over the panel's edge", {15, 30, 10, 10}, nullptr, {0, 0, 255, 255}, BlendMode::Alpha, false},
        {"under a picture with holes", {30, 30, 10, 10}, holed.get(), {255, 255, 255, 255}, BlendMode::Alpha, false},
        {"under a translucent panel", {30, 30, 10, 10}, nullptr, {0, 0, 255, 254}, BlendMode::Alpha, false},
        {"under added light", {30, 30, 10, 10}, nullptr, {0, 0, 255, 255}, BlendMode::Additive, false},
    };
    for (const Case& c : cases) {
        DrawList list;
        addRect(list, nullptr, c.under, {255, 0, 0, 255});
        // Drawn between the two and partly outside the panel: it stays, whatever happens below.
        addRect(list, nullptr, {10, 50, 30, 10}, {0, 255, 0, 128});
        addRect(list, c.cover, panel, c.tint, c.blend);
        addRect(list, nullptr, {40, 40, 5, 5}, {255, 255, 0, 255});
        DrawList out;
        ASSERT_EQ(list.withoutHidden(out), c.hidden) << c.name;
        if (!c.hidden) {
            EXPECT_TRUE(out.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(out.vertices().size(), 12u) << c.name;
        EXPECT_EQ(out.vertices()[0].x, 10.0f) << c.name;
        EXPECT_EQ(out.vertices()[4].x, panel.minX()) << c.name;
        EXPECT_EQ(out.vertices()[8].x, 40.0f) << c.name;
        EXPECT_EQ(out.indices().back(), 11u) << c.name;
    }

    // A cover drawn before a quad hides nothing of it.
    DrawList before;
    addRect(before, nullptr, panel, {0, 0, 255, 255});
    addRect(before, nullptr, {30, 30, 10, 10}, {255, 0, 0, 255});
    DrawList out;
    EXPECT_FALSE(before.withoutHidden(out));
}

TEST(DrawListTest, QuadAreaSumsEveryQuadWhateverItsTurn) {
    DrawList list;
    addRect(list, nullptr, {0, 0, 10, 20});
    addRect(list, nullptr, {5, 5, 10, 10});
    // A diamond: the square of side 10 turned by 45 degrees, corners on the axes.
    const Color4 white{255, 255, 255, 255};
    const float h = 10.0f / std::sqrt(2.0f);
    const Vertex diamond[4] = {{0, -h, 0, 1, white}, {h, 0, 1, 1, white}, {0, h, 1, 0, white}, {-h, 0, 0, 0, white}};
    list.addQuad(nullptr, diamond);
    EXPECT_NEAR(list.quadArea(), 200.0 + 100.0 + 100.0, 1e-3);
    EXPECT_EQ(DrawList().quadArea(), 0.0);
}

} // namespace
} // namespace engine
