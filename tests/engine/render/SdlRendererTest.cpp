// The SDL2 renderer headless: screenshots of anchors, tints, flips and bars, uploads, darkening.
#include "engine/render/SdlRenderer.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/TestPictures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's runtime: bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {
namespace {

constexpr Color4 kRed{255, 0, 0, 255};
constexpr Color4 kGreen{0, 255, 0, 255};
constexpr Color4 kBackground{0, 0, 100, 255};
constexpr Color4 kBlack{0, 0, 0, 255};

::testing::AssertionResult near(Color4 got, Color4 want, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
               << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << "," << int(want.a)
               << ")";
    }
    return ::testing::AssertionSuccess();
}

// Heap memory in use, in KiB (allocated and not yet freed, whoever allocated it).
long heapInUseKiB() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

// A 100 x 100 design area shown in a 200 x 400 frame: scale 2, bars of 100 pixels above and below.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFrame_ = View::shared().frameSize();
        savedDesign_ = View::shared().designSize();
        View::shared().setFrameSize({200.0f, 400.0f});
        View::shared().setDesignResolution(100.0f, 100.0f);
        renderer = SdlRenderer::createHeadless({200.0f, 400.0f});
        ASSERT_NE(renderer, nullptr);
        files.writePng("halves.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
        files.writePng("white.png", 10, 10, [](int, int) { return Color4{255, 255, 255, 255}; });
    }
    void TearDown() override {
        View::shared().setFrameSize(savedFrame_);
        View::shared().setDesignResolution(savedDesign_.width, savedDesign_.height);
    }

    void draw(Node& root) {
        DrawList list;
        root.visit(list, Affine::identity(), 1.0f);
        renderer->render(list);
    }
    // The frame pixel showing design point (x, y).
    Color4 at(float x, float y) {
        Vec2 p = View::shared().designToPixel({x, y});
        return renderer->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    Ref<Sprite> add(Node& root, const char* file, Vec2 position) {
        Ref<Sprite> s = Sprite::create(file);
        s->setPosition(position);
        root.addChild(s);
        return s;
    }

    test::TempResources files;
    std::unique_ptr<SdlRenderer> renderer;

private:
    Size savedFrame_;
    Size savedDesign_;
};

TEST_F(SdlRendererTest, HeadlessUsesOpenGlRatherThanTheSoftwareRenderer) {
    EXPECT_NE(renderer->driverName(), "software") << "OpenGL over EGL is not available here";
    EXPECT_EQ(renderer->frameSize(), Size(200.0f, 400.0f));
}

TEST_F(SdlRendererTest, ScreenshotShowsAnchorsTintOpacityFlipAndBars) {
    Ref<Node> root = Node::create();
    root->addChild(ColorLayer::create(kBackground, 100.0f, 100.0f));
    add(*root, "halves.png", {25.0f, 75.0f});
    add(*root, "halves.png", {75.0f, 75.0f})->setFlippedX(true);
    add(*root, "white.png", {25.0f, 25.0f})->setColor({255, 255, 0});
    add(*root, "white.png", {75.0f, 25.0f})->setOpacity(128);
    Ref<Sprite> corner = add(*root, "halves.png", {45.0f, 45.0f});
    corner->setAnchorPoint({0.0f, 0.0f});
    draw(*root);

    // Centre anchor: the picture spans 20..30 around its position, red half on the left.
    EXPECT_TRUE(near(at(22.0f, 75.0f), kRed));
    EXPECT_TRUE(near(at(28.0f, 75.0f), kGreen));
    EXPECT_TRUE(near(at(18.0f, 75.0f), kBackground));
    // Flipped: green on the left.
    EXPECT_TRUE(near(at(72.0f, 75.0f), kGreen));
    EXPECT_TRUE(near(at(78.0f, 75.0f), kRed));
    // The tint multiplies white into yellow; half opacity mixes white with the background.
    EXPECT_TRUE(near(at(25.0f, 25.0f), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(75.0f, 25.0f), {128, 128, 178, 255}));
    // Bottom-left anchor: the picture starts at its position.
    EXPECT_TRUE(near(at(42.0f, 50.0f), kBackground));
    EXPECT_TRUE(near(at(47.0f, 50.0f), kRed));
    EXPECT_TRUE(near(at(53.0f, 50.0f), kGreen));
    // Show-all: black bars of 100 pixels above and below the design area.
    EXPECT_TRUE(near(renderer->readPixel(100, 50), kBlack));
    EXPECT_TRUE(near(renderer->readPixel(100, 99), kBlack));
    EXPECT_TRUE(near(renderer->readPixel(100, 101), kBackground));
    EXPECT_TRUE(near(renderer->readPixel(100, 298), kBackground));
    EXPECT_TRUE(near(renderer->readPixel(100, 301), kBlack));
}

// A picture shown texel for pixel comes out exact to the pixel; shown larger, in a later frame or
// in the same frame as a texel-for-pixel copy, it is still smoothly filtered.
TEST_F(SdlRendererTest, TexelForPixelPicturesAreExactAndScaledOnesStaySmooth) {
    const auto mixed = [](Color4 c) { return c.r > 50 && c.g > 50; };
    // 10 x 10 pixels at (95, 195): the red half ends at pixel 99, the green one starts at 100.
    Ref<Node> exact = Node::create();
    add(*exact, "halves.png", {50.0f, 50.0f})->setScale(0.5f);
    draw(*exact);
    EXPECT_EQ(renderer->readPixel(95, 200), kRed);
    EXPECT_EQ(renderer->readPixel(99, 200), kRed);
    EXPECT_EQ(renderer->readPixel(100, 200), kGreen);
    EXPECT_EQ(renderer->readPixel(104, 195), kGreen);

    // 80 pixels wide from 60: pixel 99 lies between the middle two texels.
    Ref<Node> scaled = Node::create();
    add(*scaled, "halves.png", {50.0f, 50.0f})->setScale(4.0f);
    draw(*scaled);
    EXPECT_TRUE(mixed(renderer->readPixel(99, 200)));

    Ref<Node> both = Node::create();
    add(*both, "halves.png", {50.0f, 50.0f})->setScale(4.0f);
    add(*both, "halves.png", {12.5f, 12.5f})->setScale(0.5f);
    draw(*both);
    EXPECT_TRUE(mixed(renderer->readPixel(99, 200)));
}

TEST_F(SdlRendererTest, DrawingOutsideTheDesignAreaLeavesTheBarsBlack) {
    Ref<Node> root = Node::create();
    root->addChild(ColorLayer::create({255, 255, 255, 255}, 100.0f, 300.0f));
    draw(*root);
    EXPECT_TRUE(near(renderer->readPixel(100, 200), {255, 255, 255, 255}));
    EXPECT_TRUE(near(renderer->readPixel(100, 50), kBlack));
}

TEST_F(SdlRendererTest, SavesTheFrameAsPng) {
    Ref<Node> root = Node::create();
    add(*root, "halves.png", {50.0f, 50.0f});
    draw(*root);
    std::string path = (files.dir() / "shot.png").string();
    ASSERT_TRUE(renderer->savePng(path));

    std::optional<std::vector<std::uint8_t>> bytes = Resources::readBytes("shot.png");
    ASSERT_TRUE(bytes.has_value());
    Ref<Texture> shot = Texture::decode(std::move(*bytes), "shot.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->size(), Size(200.0f, 400.0f));
    Vec2 p = View::shared().designToPixel({47.0f, 50.0f});
    EXPECT_TRUE(near(shot->pixelAt(static_cast<int>(p.x), static_cast<int>(p.y)), kRed));
    EXPECT_TRUE(near(shot->pixelAt(0, 0), kBlack));
}

TEST_F(SdlRendererTest, TexturesAreUploadedOnceAndAgainForANewRenderer) {
    Ref<Node> root = Node::create();
    add(*root, "halves.png", {25.0f, 25.0f});
    add(*root, "halves.png", {75.0f, 75.0f});
    draw(*root);
    draw(*root);
    EXPECT_EQ(renderer->textureUploads(), 1u);
    // Once on the GPU a picture from a file lets its decoded pixels go; read, they come back.
    const Texture* picture = TextureCache::shared().find("halves.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->holdsPixels());
    EXPECT_EQ(picture->pixelAt(7, 3), kGreen);
    picture->releasePixels();
    // Pixels made in memory have nothing to be decoded again from: they stay.
    Ref<Texture> made = Texture::create(1, 1, {1, 2, 3, 255});
    EXPECT_FALSE(made->releasePixels());
    EXPECT_EQ(made->pixelAt(0, 0), Color4(1, 2, 3, 255));

    // The texture outlives this renderer; the next one makes its own copy and draws it.
    renderer = SdlRenderer::createHeadless({200.0f, 400.0f});
    ASSERT_NE(renderer, nullptr);
    draw(*root);
    EXPECT_EQ(renderer->textureUploads(), 1u);
    EXPECT_TRUE(near(at(72.0f, 75.0f), kRed));
    EXPECT_TRUE(near(at(78.0f, 75.0f), kGreen));

    // A texture that dies releases its copy; drawing goes on with the others.
    root->removeAllChildren();
    TextureCache::shared().removeAll();
    add(*root, "white.png", {50.0f, 50.0f});
    draw(*root);
    EXPECT_TRUE(near(at(50.0f, 50.0f), {255, 255, 255, 255}));
}

// A fade darkens the scene's colours instead of drawing black over it: on the renderer both come
// out the same for opaque and see-through quads and where nothing is drawn; added light, which
// saturates, is the exception the director keeps the black for.
TEST_F(SdlRendererTest, ADarkenedSceneLooksAsThoughBlackWereDrawnOverIt) {
    Texture* halves = TextureCache::shared().addImage("halves.png");
    ASSERT_NE(halves, nullptr);
    const auto quad = [](DrawList& list, const Texture* texture, Rect r, Color4 c, BlendMode blend) {
        const Vertex corners[4] = {{r.minX(), r.minY(), 0.0f, 1.0f, c},
                                   {r.maxX(), r.minY(), 1.0f, 1.0f, c},
                                   {r.maxX(), r.maxY(), 1.0f, 0.0f, c},
                                   {r.minX(), r.maxY(), 0.0f, 0.0f, c}};
        list.addQuad(texture, corners, blend);
    };
    const auto scene = [&] {
        DrawList list;
        quad(list, nullptr, {{0.0f, 0.0f}, {60.0f, 100.0f}}, {200, 120, 40, 255}, BlendMode::Alpha);
        quad(list, halves, {{20.0f, 20.0f}, {60.0f, 60.0f}}, {255, 255, 255, 140}, BlendMode::Alpha);
        return list;
    };
    for (const std::uint8_t black : {40, 150, 230}) {
        SCOPED_TRACE("black " + std::to_string(black));
        DrawList overlaid = scene();
        quad(overlaid, nullptr, {{0.0f, 0.0f}, {100.0f, 100.0f}}, {0, 0, 0, black}, BlendMode::Alpha);
        renderer->render(overlaid);
        std::vector<Color4> want;
        const Vec2 points[] = {{10, 10}, {30, 30}, {45, 45}, {55, 30}, {80, 80}};
        for (const Vec2& p : points) {
            want.push_back(at(p.x, p.y));
        }
        DrawList darkened = scene();
        darkened.darken(static_cast<std::uint8_t>(255 - black));
        renderer->render(darkened);
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_TRUE(near(at(points[i].x, points[i].y), want[i], 2)) << points[i].x << "," << points[i].y;
        }
    }
    DrawList glowing = scene();
    EXPECT_FALSE(glowing.adds());
    quad(glowing, nullptr, {{40.0f, 40.0f}, {50.0f, 50.0f}}, {90, 160, 250, 110}, BlendMode::Additive);
    EXPECT_TRUE(glowing.adds());
}

TEST_F(SdlRendererTest, WorkHandedToAHeadlessRendererRunsOnceWithTheDriverLoaded) {
    int calls = 0;
    int windows = 0;
    renderer.reset();
    renderer = SdlRenderer::createHeadless({200.0f, 400.0f}, {}, [&] {
        ++calls;
        // The hidden window exists (and with it the display's libraries); the renderer does not.
        windows = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() == nullptr ? 1 : 0;
    });
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(windows, 1);
}

TEST_F(SdlRendererTest, HeadlessFramesAreFinishedOneByOneWithoutBeingReadBack) {
    // A headless run draws many frames and reads back only the last, if any. Each frame must be
    // done with when the next begins, or the driver's memory grows with every frame drawn.
    DrawList list;
    for (int i = 0; i < 2000; ++i) {
        const float x = static_cast<float>(i % 100);
        const Vertex corners[4] = {{x, 0.0f, 0.0f, 0.0f, kRed},
                                   {x + 10.0f, 0.0f, 1.0f, 0.0f, kRed},
                                   {x + 10.0f, 10.0f, 1.0f, 1.0f, kRed},
                                   {x, 10.0f, 0.0f, 1.0f, kRed}};
        list.addQuad(nullptr, corners);
    }
    for (int frame = 0; frame < 20; ++frame) {
        renderer->render(list);
    }
    const long before = heapInUseKiB();
    for (int frame = 0; frame < 150; ++frame) {
        renderer->render(list);
    }
    EXPECT_LT(heapInUseKiB() - before, 4 * 1024) << "KiB grown over 150 frames";
    EXPECT_TRUE(near(at(5.0f, 5.0f), kRed));
}

} // namespace
} // namespace engine
