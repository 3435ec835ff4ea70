#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace engine
