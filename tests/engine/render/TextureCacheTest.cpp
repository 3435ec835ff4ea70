#include "engine/render/TextureCache.h"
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

TEST(TextureCacheTest, MissingOrBrokenPicturesGiveNullAndAreNotCached) {
    test::TempResources files;
    files.writeText("broken.png", "not a picture");
    EXPECT_EQ(TextureCache::shared().addImage("absent.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().addImage("broken.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().size(), 0u);

    files.writePng("absent.png", 1, 1, [](int, int) { return Color4{1, 2, 3, 255}; });
    EXPECT_NE(TextureCache::shared().addImage("absent.png"), nullptr);
}

} // namespace
} // namespace engine
