// The texture cache: a picture loaded once, released with its scene, missing or broken, decoded ahead.
#include "engine/render/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/io/DataFaults.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/TestPictures.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextureCacheTest, LoadsAPictureOnceAndKeepsItsPixels) {
    test::TempResources files;
    files.writePng("pic.png", 3, 2, [](int x, int y) {
        return Color4{static_cast<std::uint8_t>(x * 100), static_cast<std::uint8_t>(y * 200), 7, 128};
    });
    Texture* t = TextureCache::shared().addImage("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // Straight alpha survives the load: colour channels are not multiplied by alpha.
    EXPECT_EQ(t->pixelAt(2, 1), Color4(200, 200, 7, 128));
    EXPECT_EQ(TextureCache::shared().addImage("pic.png"), t);

    TextureCache::shared().removeAll();
    EXPECT_EQ(TextureCache::shared().find("pic.png"), nullptr);
}

// A scene's pictures are released when the scene is replaced; a picture a sheet's frames or the new
// scene still hold stays.
TEST(TextureCacheTest, PicturesNoScreenHoldsAreReleasedWhenTheSceneGoes) {
    test::TempResources files;
    for (const char* name : {"old.png", "kept.png", "new.png"}) {
        files.writePng(name, 2, 2, [](int, int) { return Color4{1, 2, 3, 255}; });
    }
    TextureCache::shared().removeAll();
    Ref<Scene> first = Scene::create();
    first->addChild(Sprite::create("old.png"));
    first->addChild(Sprite::create("kept.png"));
    Director::instance().runWithScene(first);
    Director::instance().step(1.0f / 60.0f);
    Ref<SpriteFrame> held =
        SpriteFrame::createWithTexture(Ref<Texture>(TextureCache::shared().find("kept.png")));
    first = nullptr;

    Ref<Scene> second = Scene::create();
    second->addChild(Sprite::create("new.png"));
    Director::instance().replaceScene(second, 0.0f);
    Director::instance().step(1.0f / 60.0f);

    EXPECT_EQ(TextureCache::shared().find("old.png"), nullptr) << "only the cache held it";
    EXPECT_NE(TextureCache::shared().find("kept.png"), nullptr) << "a frame holds it";
    EXPECT_NE(TextureCache::shared().find("new.png"), nullptr) << "the running scene holds it";
    Director::instance().reset();
    TextureCache::shared().removeAll();
}

TEST(TextureCacheTest, MissingOrBrokenPicturesGiveNullAndAreNotCached) {
    test::TempResources files;
    files.writeText("broken.png", "not a picture");
    EXPECT_EQ(TextureCache::shared().addImage("absent.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().addImage("broken.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().size(), 0u);

    files.writePng("absent.png", 1, 1, [](int, int) { return Color4{1, 2, 3, 255}; });
    EXPECT_NE(TextureCache::shared().addImage("absent.png"), nullptr);
}

// A picture decoded ahead on a worker comes out of the cache as one loaded when asked for; one that
// cannot be decoded is still reported by name and not cached; nothing started outlives removeAll.
TEST(TextureCacheTest, PicturesDecodedAheadLoadAsThoughAskedFor) {
    test::TempResources files;
    const auto paint = [](int x, int y) {
        return Color4{static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 90), 9, 200};
    };
    files.writePng("ahead.png", 5, 3, paint);
    files.writeText("broken.png", "not a picture");
    files.writePng("dropped.png", 2, 2, paint);
    DataFaults::clear();

    PicturePrefetch::shared().start({"ahead.png", "broken.png", "absent.png"});
    EXPECT_TRUE(PicturePrefetch::shared().isStarted("ahead.png"));
    EXPECT_FALSE(PicturePrefetch::shared().isStarted("absent.png"));
    Texture* ahead = TextureCache::shared().addImage("ahead.png");
    ASSERT_NE(ahead, nullptr);
    EXPECT_FALSE(PicturePrefetch::shared().isStarted("ahead.png")) << "taken once";
    EXPECT_EQ(ahead->width(), 5);
    EXPECT_EQ(ahead->height(), 3);
    // Like a picture loaded when asked for, it keeps its file, so its pixels can be let go.
    EXPECT_TRUE(ahead->releasePixels());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(ahead->pixelAt(x, y), paint(x, y));
        }
    }
    EXPECT_EQ(TextureCache::shared().addImage("broken.png"), nullptr);
    EXPECT_TRUE(DataFaults::names("broken.png"));
    EXPECT_EQ(TextureCache::shared().find("broken.png"), nullptr);

    PicturePrefetch::shared().start({"dropped.png"});
    TextureCache::shared().removeAll();
    EXPECT_FALSE(PicturePrefetch::shared().isStarted("dropped.png"));
    DataFaults::clear();
}

} // namespace
} // namespace engine
