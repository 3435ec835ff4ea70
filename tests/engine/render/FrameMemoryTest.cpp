// The memory of the last frame: the same picture known, and unchanged frames not drawn again.
#include "engine/render/FrameMemory.h"
#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace engine {
namespace {

Ref<Texture> plainTexture() {
    return Texture::create(2, 2, std::vector<std::uint8_t>(16, 255));
}

DrawList oneQuad(const Texture* texture, float x, Color4 tint = {255, 255, 255, 255}) {
    DrawList list;
    const Vertex corners[4] = {
        {x, 10, 0, 1, tint}, {x + 20, 10, 1, 1, tint}, {x + 20, 30, 1, 0, tint}, {x, 30, 0, 0, tint}};
    list.addQuad(texture, corners);
    return list;
}

TEST(FrameMemoryTest, KnowsTheSamePictureAndNoOther) {
    Ref<Texture> texture = plainTexture();
    Ref<Texture> other = plainTexture();
    const Rect viewport{0, 0, 100, 100};
    FrameMemory memory;
    EXPECT_FALSE(memory.matches(oneQuad(texture.get(), 5), viewport)) << "nothing remembered yet";
    memory.remember(oneQuad(texture.get(), 5), viewport);
    EXPECT_TRUE(memory.matches(oneQuad(texture.get(), 5), viewport));

    struct Case {
        const char* name;
        DrawList list;
        Rect viewport;
    };
    const Case changed[] = {
        {"moved by the least step", oneQuad(texture.get(), std::nextafter(5.0f, 6.0f)), viewport},
        {"another tint", oneQuad(texture.get(), 5, {255, 255, 255, 254}), viewport},
        {"another texture", oneQuad(other.get(), 5), viewport},
        {"solid", oneQuad(nullptr, 5), viewport},
        {"nothing", DrawList{}, viewport},
        {"another viewport", oneQuad(texture.get(), 5), Rect{0, 10, 100, 80}},
    };
    for (const Case& c : changed) {
        EXPECT_FALSE(memory.matches(c.list, c.viewport)) << c.name;
    }
    memory.forget();
    EXPECT_FALSE(memory.matches(oneQuad(texture.get(), 5), viewport));
}

// A texture made where a freed one lived is another picture, even at the same address.
TEST(FrameMemoryTest, TellsTexturesApartBySerial) {
    FrameMemory memory;
    const Rect viewport{0, 0, 100, 100};
    std::uint64_t firstSerial = 0;
    {
        Ref<Texture> first = plainTexture();
        firstSerial = first->serial();
        memory.remember(oneQuad(first.get(), 5), viewport);
    }
    Ref<Texture> second = plainTexture();
    EXPECT_NE(second->serial(), firstSerial);
    EXPECT_FALSE(memory.matches(oneQuad(second.get(), 5), viewport));
}

TEST(FrameMemoryTest, RendererSkipsAnUnchangedFrameAndKeepsItsPicture) {
    const Size savedFrame = View::shared().frameSize();
    const Size savedDesign = View::shared().designSize();
    View::shared().setFrameSize({100.0f, 100.0f});
    View::shared().setDesignResolution(100.0f, 100.0f);
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createHeadless({100.0f, 100.0f});
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->framesDrawn(), 0u);
    renderer->setSkipUnchanged(true);
    const DrawList red = oneQuad(nullptr, 5, {255, 0, 0, 255});

    renderer->render(red);
    renderer->render(red);
    EXPECT_EQ(renderer->framesDrawn(), 1u);
    EXPECT_EQ(renderer->framesSkipped(), 1u);
    EXPECT_FALSE(renderer->lastFrameDrawn());
    EXPECT_EQ(renderer->readPixel(10, 80).r, 255) << "the skipped frame still shows the picture";

    renderer->invalidate();
    renderer->render(red);
    EXPECT_TRUE(renderer->lastFrameDrawn());
    renderer->render(oneQuad(nullptr, 50, {255, 0, 0, 255}));
    EXPECT_TRUE(renderer->lastFrameDrawn());
    EXPECT_EQ(renderer->readPixel(10, 80).r, 0);
    EXPECT_EQ(renderer->framesDrawn(), 3u);

    renderer.reset();
    View::shared().setFrameSize(savedFrame);
    View::shared().setDesignResolution(savedDesign.width, savedDesign.height);
}

// What moves under a full-screen opaque panel (a round's tiles under the pause panel) changes
// nothing on screen, so those frames are not drawn again.
TEST(FrameMemoryTest, RendererSkipsChangesHiddenUnderAFullScreenPanel) {
    const Size savedFrame = View::shared().frameSize();
    const Size savedDesign = View::shared().designSize();
    View::shared().setFrameSize({100.0f, 100.0f});
    View::shared().setDesignResolution(100.0f, 100.0f);
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createHeadless({100.0f, 100.0f});
    ASSERT_NE(renderer, nullptr);
    renderer->setSkipUnchanged(true);
    auto frame = [](float movingX) {
        DrawList list = oneQuad(nullptr, movingX, {255, 0, 0, 255});
        const Vertex panel[4] = {{0, 0, 0, 1, {0, 0, 0, 255}},
                                 {100, 0, 1, 1, {0, 0, 0, 255}},
                                 {100, 100, 1, 0, {0, 0, 0, 255}},
                                 {0, 100, 0, 0, {0, 0, 0, 255}}};
        list.addQuad(nullptr, panel);
        return list;
    };
    renderer->render(frame(5));
    renderer->render(frame(40));
    EXPECT_EQ(renderer->framesDrawn(), 1u);
    EXPECT_EQ(renderer->framesSkipped(), 1u);
    EXPECT_EQ(renderer->readPixel(10, 80).r, 0) << "the panel hides the quad";

    renderer.reset();
    View::shared().setFrameSize(savedFrame);
    View::shared().setDesignResolution(savedDesign.width, savedDesign.height);
}


TEST(FrameMemoryTest, TellsWhereTheQuadsThatChangedWereAndAre) {
    Ref<Texture> texture = plainTexture();
    const Rect viewport{0, 0, 100, 100};
    const auto twoQuads = [&](float x, const Texture* second, Color4 tint) {
        DrawList list = oneQuad(texture.get(), 5);
        const Vertex corners[4] = {
            {x, 50, 0, 1, tint}, {x + 10, 50, 1, 1, tint}, {x + 10, 60, 1, 0, tint}, {x, 60, 0, 0, tint}};
        list.addQuad(second, corners);
        return list;
    };
    const Color4 white{255, 255, 255, 255};
    FrameMemory memory;
    memory.remember(twoQuads(40, texture.get(), white), viewport);
    using Kind = FrameMemory::Change::Kind;
    struct Case {
        const char* name;
        DrawList list;
        Kind kind;
        Rect area;
    };
    const Case cases[] = {
        {"the same", twoQuads(40, texture.get(), white), Kind::None, {}},
        {"moved right", twoQuads(45, texture.get(), white), Kind::Part, {40, 50, 15, 10}},
        {"another tint", twoQuads(40, texture.get(), {255, 0, 0, 255}), Kind::Part, {40, 50, 10, 10}},
        {"solid instead", twoQuads(40, nullptr, white), Kind::Part, {40, 50, 10, 10}},
        {"one quad fewer", oneQuad(texture.get(), 5), Kind::Whole, {}},
    };
    for (const Case& c : cases) {
        const FrameMemory::Change change = memory.changeTo(c.list, viewport);
        EXPECT_EQ(change.kind, c.kind) << c.name;
        if (c.kind == Kind::Part) {
            EXPECT_EQ(change.area, c.area) << c.name;
        }
    }
    EXPECT_EQ(memory.changeTo(twoQuads(45, texture.get(), white), Rect{0, 0, 100, 90}).kind, Kind::Whole)
        << "another viewport";
}

} // namespace
} // namespace engine
