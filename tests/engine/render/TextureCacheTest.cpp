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

#include <functional>
#include <memory>
#include <thread>
#include <vector>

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

// Pictures decoding ahead can have their GPU copies made by whoever runs the upload tasks (a
// renderer's worker); the texture comes with its copy. A picture asked for before its task came
// to it is taken as it is (its task then does nothing), and a task never run leaves the picture
// to be loaded afresh.
TEST(TextureCacheTest, PicturesDecodedAheadComeWithTheCopiesTheirUploadsMade) {
    struct Copy : Texture::Handle {
        explicit Copy(int w) : width(w) {}
        int width;
    };
    test::TempResources files;
    const auto paint = [](int x, int y) { return Color4{static_cast<std::uint8_t>(40 * x), 9, static_cast<std::uint8_t>(50 * y), 255}; };
    files.writePng("ahead.png", 5, 3, paint);
    files.writePng("later.png", 4, 4, paint);
    files.writePng("first.png", 2, 2, paint);
    files.writeText("broken.png", "not a picture");
    DataFaults::clear();

    PicturePrefetch::shared().start({"ahead.png", "broken.png", "first.png"});
    int uploads = 0;
    std::vector<std::function<void()>> tasks = PicturePrefetch::shared().uploadsAhead([&](const Texture::Pixels& p) {
        ++uploads;
        return std::make_unique<Copy>(p.width);
    });
    ASSERT_EQ(tasks.size(), 3u);
    Texture* first = TextureCache::shared().addImage("first.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rendererHandle(), nullptr);
    EXPECT_EQ(first->pixelAt(1, 1), paint(1, 1));
    std::thread worker([&] {
        for (std::function<void()>& task : tasks) {
            task();
        }
    });
    worker.join();
    Texture* ahead = TextureCache::shared().addImage("ahead.png");
    ASSERT_NE(ahead, nullptr);
    const auto* copy = dynamic_cast<const Copy*>(ahead->rendererHandle());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width, 5);
    // Its pixels went with the upload, and come back from its file when asked for.
    EXPECT_FALSE(ahead->releasePixels());
    EXPECT_EQ(ahead->pixelAt(4, 2), paint(4, 2));
    EXPECT_EQ(TextureCache::shared().addImage("broken.png"), nullptr);
    EXPECT_TRUE(DataFaults::names("broken.png"));
    EXPECT_EQ(uploads, 1);

    PicturePrefetch::shared().start({"later.png"});
    PicturePrefetch::shared().uploadsAhead([&](const Texture::Pixels&) {
        ++uploads;
        return std::make_unique<Copy>(0);
    });
    Texture* later = TextureCache::shared().addImage("later.png");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->rendererHandle(), nullptr);
    EXPECT_EQ(later->pixelAt(3, 3), paint(3, 3));
    EXPECT_EQ(uploads, 1);
    TextureCache::shared().removeAll();
    DataFaults::clear();
}

} // namespace
} // namespace engine
