// Quad shapes and the renderer's copy path: copies draw what the geometry path draws, to the pixel.
#include "engine/core/View.h"
#include "engine/render/FrameMemory.h"
#include "engine/render/QuadShape.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "tests/support/Emulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

Vertex corner(float x, float y, float u, float v, Color4 c = {255, 255, 255, 255}) {
    return {x, y, u, v, c};
}

struct ShapeCase {
    std::string name;
    Vertex corners[4];
    int textureW;
    int textureH;
    bool rect;
    double angle;
    bool flipX;
    bool flipY;
};

// Pixel positions as the renderer makes them: design y up becomes output y down (here 100 high).
QuadShape classify(const ShapeCase& c) {
    Vec2 px[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = {c.corners[i].x, 100.0f - c.corners[i].y};
    }
    return classifyQuad(c.corners, px, c.textureW, c.textureH);
}

TEST(QuadShapeTest, TellsRectanglesFromGeneralQuads) {
    const Color4 red{255, 0, 0, 255};
    const std::vector<ShapeCase> cases = {
        {"upright sprite",
         {corner(10, 10, 0, 1), corner(30, 10, 0.5f, 1), corner(30, 20, 0.5f, 0), corner(10, 20, 0, 0)},
         8,
         4,
         true,
         0,
         false,
         false},
        {"mirrored by its texture coordinates",
         {corner(10, 10, 0.5f, 1), corner(30, 10, 0, 1), corner(30, 20, 0, 0), corner(10, 20, 0.5f, 0)},
         8,
         4,
         true,
         0,
         true,
         false},
        {"mirrored by a negative x scale",
         {corner(30, 10, 0, 1), corner(10, 10, 1, 1), corner(10, 20, 1, 0), corner(30, 20, 0, 0)},
         8,
         4,
         true,
         0,
         true,
         false},
        {"turned a quarter counter-clockwise",
         {corner(20, 10, 0, 1), corner(20, 30, 1, 1), corner(10, 30, 1, 0), corner(10, 10, 0, 0)},
         8,
         4,
         true,
         -90,
         false,
         false},
        {"a corner of another colour",
         {corner(10, 10, 0, 1), corner(30, 10, 1, 1), corner(30, 20, 1, 0), corner(10, 20, 0, 0, red)},
         8,
         4,
         false,
         0,
         false,
         false},
        {"skewed",
         {corner(10, 10, 0, 1), corner(30, 10, 1, 1), corner(35, 20, 1, 0), corner(15, 20, 0, 0)},
         8,
         4,
         false,
         0,
         false,
         false},
        {"a source between texture pixels",
         {corner(10, 10, 0, 1), corner(30, 10, 0.3f, 1), corner(30, 20, 0.3f, 0), corner(10, 20, 0, 0)},
         8,
         4,
         false,
         0,
         false,
         false},
        {"solid and upright",
         {corner(10, 10, 0, 0, red), corner(30, 10, 0, 0, red), corner(30, 20, 0, 0, red),
          corner(10, 20, 0, 0, red)},
         0,
         0,
         true,
         0,
         false,
         false},
        {"solid and turned by 45 degrees",
         {corner(20, 10, 0, 0, red), corner(30, 20, 0, 0, red), corner(20, 30, 0, 0, red),
          corner(10, 20, 0, 0, red)},
         0,
         0,
         false,
         0,
         false,
         false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QuadShape shape = classify(c);
        ASSERT_EQ(shape.rect, c.rect);
        if (!c.rect) {
            continue;
        }
        EXPECT_NEAR(shape.angle, c.angle, 1e-6);
        EXPECT_EQ(shape.flipX, c.flipX);
        EXPECT_EQ(shape.flipY, c.flipY);
    }
}

TEST(QuadShapeTest, PlacesTheRectangleAndItsSource) {
    // A 20 x 10 quad at (10..30, 10..20) in design points showing texture pixels 2..6 x 1..3.
    const ShapeCase c{"",
                      {corner(10, 10, 0.25f, 0.75f), corner(30, 10, 0.75f, 0.75f),
                       corner(30, 20, 0.75f, 0.25f), corner(10, 20, 0.25f, 0.25f)},
                      8,
                      4,
                      true,
                      0,
                      false,
                      false};
    const QuadShape shape = classify(c);
    ASSERT_TRUE(shape.rect);
    EXPECT_FLOAT_EQ(shape.x, 10.0f);
    EXPECT_FLOAT_EQ(shape.y, 80.0f);
    EXPECT_FLOAT_EQ(shape.width, 20.0f);
    EXPECT_FLOAT_EQ(shape.height, 10.0f);
    EXPECT_EQ(shape.sourceX, 2);
    EXPECT_EQ(shape.sourceY, 1);
    EXPECT_EQ(shape.sourceWidth, 4);
    EXPECT_EQ(shape.sourceHeight, 2);
}

// A picture with a hard edge, a soft rim and a gradient, so that a misplaced copy shows.
Ref<Texture> testPicture() {
    constexpr int kW = 64;
    constexpr int kH = 48;
    std::vector<std::uint8_t> px(kW * kH * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = px.data() + (y * kW + x) * 4;
            const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 24.0f);
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = x < 32 ? 255 : 40;
            p[3] = static_cast<std::uint8_t>(std::clamp(22.0f - d, 0.0f, 1.0f) * 255.0f);
        }
    }
    return Texture::create(kW, kH, std::move(px));
}

// Sprites and fills the way screens use them: upright, tinted, faded, mirrored, turned by
// quarters and by odd angles, scaled, over solid layers.
Ref<Node> gameLikeScene(const Ref<Texture>& picture) {
    Ref<Node> root = Node::create();
    root->addChild(ColorLayer::create({30, 90, 160, 255}, 320.0f, 480.0f));
    Ref<ColorLayer> band = ColorLayer::create({250, 200, 40, 200}, 300.0f, 60.0f);
    band->setPosition(10.0f, 200.0f);
    root->addChild(band);
    Ref<SpriteFrame> part = SpriteFrame::create(picture, Rect(8, 4, 48, 40), Size(48, 40));
    struct Placement {
        float x, y, rotation, scaleX, scaleY;
        bool flip;
        Color3 tint;
        std::uint8_t opacity;
    };
    const Placement placements[] = {
        {60, 60, 0, 1, 1, false, {255, 255, 255}, 255},
        {160, 60, 0, 1, 1, true, {255, 120, 120}, 255},
        {260, 60, 90, 1, 1, false, {255, 255, 255}, 200},
        {60, 160, 180, 1, 1, false, {120, 255, 120}, 255},
        {160, 160, 0, 2, 1.5f, false, {255, 255, 255}, 128},
        {260, 160, 270, 1, -1, false, {255, 255, 255}, 255},
        {60, 300, 30, 1, 1, false, {255, 255, 255}, 255},
        {160, 300, 0, -1, 1, false, {200, 200, 255}, 255},
        {260, 300, 0, 0.5f, 0.5f, true, {255, 255, 255}, 255},
    };
    for (const Placement& p : placements) {
        Ref<Sprite> s = Sprite::createWithSpriteFrame(part.get());
        s->setPosition(p.x, p.y);
        s->setRotation(p.rotation);
        s->setScaleX(p.scaleX);
        s->setScaleY(p.scaleY);
        s->setFlippedX(p.flip);
        s->setColor(p.tint);
        s->setOpacity(p.opacity);
        root->addChild(s);
    }
    return root;
}

struct Difference {
    double share = 0.0; // of pixels off by more than the tolerance in some channel
    int largest = 0;
};

Difference compare(const std::vector<Color4>& a, const std::vector<Color4>& b, int tolerance) {
    Difference d;
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int worst =
            std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        d.largest = std::max(d.largest, worst);
        off += worst > tolerance ? 1u : 0u;
    }
    d.share = static_cast<double>(off) / static_cast<double>(a.size());
    return d;
}

// Scale 2, as on a phone, with bars above and below.
class QuadPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFrame_ = View::shared().frameSize();
        savedDesign_ = View::shared().designSize();
        View::shared().setFrameSize({kFrameW, kFrameH});
        View::shared().setDesignResolution(320.0f, 480.0f);
    }
    void TearDown() override {
        View::shared().setFrameSize(savedFrame_);
        View::shared().setDesignResolution(savedDesign_.width, savedDesign_.height);
    }
    // The scene's frame drawn by a new renderer of `driver` along `path`; empty without one.
    static std::vector<Color4> draw(Node& root, const std::string& driver, SdlRenderer::QuadPath path) {
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createHeadless({kFrameW, kFrameH}, driver);
        std::vector<Color4> pixels;
        if (!renderer) {
            return pixels;
        }
        renderer->setQuadPath(path);
        DrawList list;
        root.visit(list, Affine::identity(), 1.0f);
        renderer->render(list);
        for (int y = 0; y < static_cast<int>(kFrameH); ++y) {
            for (int x = 0; x < static_cast<int>(kFrameW); ++x) {
                pixels.push_back(renderer->readPixel(x, y));
            }
        }
        return pixels;
    }

    static constexpr float kFrameW = 640.0f;
    static constexpr float kFrameH = 1000.0f;

private:
    Size savedFrame_;
    Size savedDesign_;
};

// On the GL driver copies and fills must show exactly what the triangles show.
TEST_F(QuadPathTest, CopiesOnGlDrawWhatGeometryDrawsToThePixel) {
    SKIP_UNDER_EMULATED_SOFTPIPE("a copy and its two triangles differ by one level in a pixel or two");
    Ref<Texture> picture = testPicture();
    Ref<Node> scene = gameLikeScene(picture);
    const std::vector<Color4> geometry = draw(*scene, "opengl", SdlRenderer::QuadPath::Geometry);
    if (geometry.empty()) {
        GTEST_SKIP() << "no OpenGL renderer here";
    }
    const std::vector<Color4> copies = draw(*scene, "opengl", SdlRenderer::QuadPath::Copy);
    const Difference d = compare(geometry, copies, 0);
    EXPECT_EQ(d.share, 0.0) << "largest channel difference " << d.largest;
}

// SDL's software renderer filters a copy's rim a little differently from the GL driver, so a
// sliver of edge pixels may differ; a misplaced, mis-tinted or wrongly turned quad differs
// over hundreds of pixels. (Its own triangles come out further from the GL picture: they draw a
// quarter-turned sprite unturned.)
TEST_F(QuadPathTest, CopiesOnSoftwareDrawTheGlPicture) {
    Ref<Texture> picture = testPicture();
    Ref<Node> scene = gameLikeScene(picture);
    const std::vector<Color4> reference = draw(*scene, "opengl", SdlRenderer::QuadPath::Geometry);
    const std::vector<Color4> copies = draw(*scene, "software", SdlRenderer::QuadPath::Copy);
    if (reference.empty() || copies.empty()) {
        GTEST_SKIP() << "no OpenGL or no software renderer here";
    }
    const Difference d = compare(reference, copies, 24);
    EXPECT_LT(d.share, 0.002) << "largest channel difference " << d.largest;
}

// Kept at the size it is shown, a scaled copy must still come out as SDL's own scaling of it, to
// the byte: at an odd scale, moved by fractions of a pixel, reaching past the output's edges and
// across the bars' edges, blended, added, tinted and faded, drawn anew and from what was kept.
TEST_F(QuadPathTest, CopiesKeptAtTheirShownSizeDrawSdlsOwnPixels) {
    // Scale 1.875, with bars of 50 pixels above and below.
    constexpr float kW = 600.0f;
    constexpr float kH = 1000.0f;
    View::shared().setFrameSize({kW, kH});
    Ref<Texture> picture = testPicture();
    Ref<Node> root = gameLikeScene(picture);
    const Vec2 edges[] = {{-5.3f, 240.0f}, {318.6f, 100.0f}, {160.0f, -7.7f}, {160.0f, 482.2f},
                          {100.25f, 10.5f}, {200.4f, 470.3f}, {3.3f, 3.3f}};
    for (const Vec2& at : edges) {
        Ref<Sprite> s = Sprite::createWithTexture(picture.get());
        s->setPosition(at.x, at.y);
        s->setScale(1.3f);
        s->setOpacity(180);
        root->addChild(s);
    }
    DrawList list;
    root->visit(list, Affine::identity(), 1.0f);
    const Color4 glow{200, 160, 255, 230};
    const Vertex added[4] = {corner(40.4f, 380.2f, 0, 1, glow), corner(140.9f, 380.2f, 1, 1, glow),
                             corner(140.9f, 455.7f, 1, 0, glow), corner(40.4f, 455.7f, 0, 0, glow)};
    list.addQuad(picture.get(), added, BlendMode::Additive);

    const auto frame = [&](bool keep, std::size_t& kept) {
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createHeadless({kW, kH}, "software");
        std::vector<std::vector<std::uint8_t>> frames;
        if (!renderer) {
            return frames;
        }
        renderer->setKeepShownSize(keep);
        for (int i = 0; i < 2; ++i) {
            renderer->render(list);
            frames.push_back(renderer->framePixels());
        }
        kept = renderer->keptAtShownSize();
        return frames;
    };
    std::size_t keptBySdl = 0;
    std::size_t kept = 0;
    const std::vector<std::vector<std::uint8_t>> sdl = frame(false, keptBySdl);
    const std::vector<std::vector<std::uint8_t>> ours = frame(true, kept);
    if (sdl.empty() || ours.empty()) {
        GTEST_SKIP() << "no software renderer here";
    }
    EXPECT_EQ(keptBySdl, 0u);
    EXPECT_GE(kept, 4u);
    for (std::size_t i = 0; i < sdl.size(); ++i) {
        ASSERT_EQ(sdl[i].size(), ours[i].size());
        std::size_t off = 0;
        for (std::size_t b = 0; b < sdl[i].size(); ++b) {
            off += sdl[i][b] != ours[i][b] ? 1u : 0u;
        }
        EXPECT_EQ(off, 0u) << "frame " << i << ": bytes off";
    }
}

// A picture growing into place is shown at a new size every frame: the copies of sizes gone by
// are let go after a while, not kept for the life of the renderer.
TEST_F(QuadPathTest, CopiesOfSizesGoneByAreDropped) {
    Ref<Texture> picture = testPicture();
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createHeadless({kFrameW, kFrameH}, "software");
    if (!renderer) {
        GTEST_SKIP() << "no software renderer here";
    }
    Ref<Sprite> growing = Sprite::createWithTexture(picture.get());
    growing->setPosition(160.0f, 240.0f);
    std::size_t most = 0;
    for (int frame = 0; frame < 200; ++frame) {
        growing->setScale(0.5f + static_cast<float>(frame) * 0.01f);
        DrawList list;
        growing->visit(list, Affine::identity(), 1.0f);
        renderer->render(list);
        most = std::max(most, renderer->keptAtShownSize());
    }
    EXPECT_GT(most, 20u);
    EXPECT_LE(most, 31u);
    // Shown at one size from then on, only that copy stays.
    for (int frame = 0; frame < 40; ++frame) {
        DrawList list;
        growing->visit(list, Affine::identity(), 1.0f);
        renderer->render(list);
    }
    EXPECT_EQ(renderer->keptAtShownSize(), 1u);
}

} // namespace
} // namespace engine
