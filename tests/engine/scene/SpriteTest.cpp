// Sprites: sizes from picture or frame, drawing from the atlas, frame animation, frames kept.
#include "engine/scene/Sprite.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

class SpriteTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        files.emplace();
        files->writePng("atlas.png", 64, 32, [](int, int) { return Color4{255, 255, 255, 255}; });
        files->writePng("pic.png", 30, 20, [](int, int) { return Color4{255, 255, 255, 255}; });
        Ref<Texture> atlas(TextureCache::shared().addImage("atlas.png"));
        SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(atlas, {32, 4, 20, 28}, {20, 28}),
                                                  "run_1.png");
        SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(atlas, {0, 0, 16, 16}, {16, 16}),
                                                  "run_2.png");
    }
    void TearDown() override {
        files.reset();
        EngineFixture::TearDown();
    }
    std::optional<test::TempResources> files;
};

TEST_F(SpriteTest, TakesItsSizeFromThePictureOrFrameAndIsNoneWhenMissing) {
    Ref<Sprite> pic = Sprite::create("pic.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getContentSize(), Size(30, 20));
    EXPECT_EQ(pic->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Ref<Sprite> framed = Sprite::createWithSpriteFrameName("run_1.png");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getContentSize(), Size(20, 28));

    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, DrawsItsFrameFromTheAtlasTintedAndFlipped) {
    Ref<Sprite> s = Sprite::createWithSpriteFrameName("run_1.png");
    s->setPosition(100.0f, 200.0f);
    s->setColor({10, 20, 30});
    s->setOpacity(51);
    DrawList list;
    s->visit(list, Affine::identity(), 1.0f);
    ASSERT_EQ(list.vertices().size(), 4u);
    const Vertex& bl = list.vertices()[0];
    const Vertex& tr = list.vertices()[2];
    // Centred on its position, 20 x 28 points.
    EXPECT_FLOAT_EQ(bl.x, 90.0f);
    EXPECT_FLOAT_EQ(bl.y, 186.0f);
    EXPECT_FLOAT_EQ(tr.x, 110.0f);
    EXPECT_FLOAT_EQ(tr.y, 214.0f);
    // The frame's pixels (32..52, 4..32 from the atlas top) with the bottom edge at the larger v.
    EXPECT_FLOAT_EQ(bl.u, 0.5f);
    EXPECT_FLOAT_EQ(bl.v, 1.0f);
    EXPECT_FLOAT_EQ(tr.u, 52.0f / 64.0f);
    EXPECT_FLOAT_EQ(tr.v, 4.0f / 32.0f);
    EXPECT_EQ(bl.color, Color4(10, 20, 30, 51));

    s->setFlippedX(true);
    list.clear();
    s->visit(list, Affine::identity(), 0.5f);
    EXPECT_FLOAT_EQ(list.vertices()[0].u, 52.0f / 64.0f);
    EXPECT_FLOAT_EQ(list.vertices()[2].u, 0.5f);
    EXPECT_EQ(list.vertices()[0].color.a, 26); // its own opacity times its parents'
}

TEST_F(SpriteTest, FrameAnimationShowsEachFrameWithItsSize) {
    Scene* scene = runEmptyScene();
    Ref<Sprite> s = Sprite::createWithSpriteFrameName("run_1.png");
    scene->addChild(s);
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    s->runAction(
        Animate::create(Animation::create({Ref<SpriteFrame>(cache.getSpriteFrameByName("run_2.png")),
                                           Ref<SpriteFrame>(cache.getSpriteFrameByName("run_1.png"))},
                                          0.1f)));
    runFrames(1);
    EXPECT_EQ(s->getSpriteFrame(), cache.getSpriteFrameByName("run_2.png"));
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    runFrames(10);
    EXPECT_EQ(s->getSpriteFrame(), cache.getSpriteFrameByName("run_1.png"));
    EXPECT_EQ(s->getContentSize(), Size(20, 28));
}

TEST_F(SpriteTest, KeepsItsFrameAfterTheCacheForgetsIt) {
    Ref<Sprite> s = Sprite::createWithSpriteFrameName("run_1.png");
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAll();
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->width(), 64);
    DrawList list;
    s->visit(list, Affine::identity(), 1.0f);
    EXPECT_EQ(list.batches().size(), 1u);
}

} // namespace
} // namespace engine
