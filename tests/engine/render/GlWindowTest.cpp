// A GL window on X11 sends its back buffer's changed part, and whole frames once the window lost its pixels or size.
#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SubBufferPresent.h"
#include "tests/support/GlWindow.h"
#include "tests/support/ScopedView.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int kSide = 100;
// The size the window is dragged to.
constexpr int kWide = 160;
constexpr int kLow = 70;

// A grey ground and a red square at `x`.
DrawList frame(float x) {
    DrawList list;
    const auto square = [&list](float left, float bottom, float side, Color4 tint) {
        const Vertex corners[4] = {{left, bottom, 0, 1, tint},
                                   {left + side, bottom, 1, 1, tint},
                                   {left + side, bottom + side, 1, 0, tint},
                                   {left, bottom + side, 0, 0, tint}};
        list.addQuad(nullptr, corners);
    };
    square(0, 0, kSide, {90, 90, 90, 255});
    square(x, 40, 20, {255, 0, 0, 255});
    return list;
}

// The colours of `rgba` (the window has no alpha of its own).
std::vector<std::uint8_t> colours(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        out.insert(out.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    return out;
}

// A square design area shown on a frame of its size.
class GlWindowTest : public ::testing::Test {
private:
    ScopedView view_{{kSide, kSide}, {kSide, kSide}};
};

TEST_F(GlWindowTest, SendsTheChangedPartAndWholeFramesOnceTheWindowLostItsPixelsOrSize) {
    // The frames a headless GL renderer draws whole, to hold the window to.
    std::vector<std::uint8_t> expected[2];
    {
        std::unique_ptr<SdlRenderer> headless = SdlRenderer::createHeadless({kSide, kSide}, "opengl");
        ASSERT_NE(headless, nullptr);
        for (int i = 0; i < 2; ++i) {
            headless->render(frame(i == 0 ? 10.0f : 30.0f));
            expected[i] = colours(headless->framePixels());
        }
    }
    GlWindow window(kSide, kSide);
    if (!window.unavailable().empty()) {
        GTEST_SKIP() << window.unavailable();
    }
    SdlRenderer& renderer = *window.renderer();
    ASSERT_TRUE(renderer.presentsParts());
    renderer.setSkipUnchanged(true);
    renderer.setRedrawChanges(true);

    // The first frame at a size is swapped, and so the next one is sent whole too.
    for (int i = 0; i < 2; ++i) {
        window.render(frame(10.0f));
        EXPECT_EQ(renderer.lastPresented().w, kSide);
        EXPECT_EQ(renderer.lastPresented().h, kSide);
        EXPECT_EQ(colours(window.display()), expected[0]);
    }

    // The square moves: only the part around its old and new places is sent.
    window.render(frame(30.0f));
    const SDL_Rect part = renderer.lastPresented();
    EXPECT_GT(part.w, 0);
    EXPECT_LT(part.w * part.h, kSide * kSide / 2);
    EXPECT_EQ(colours(window.display()), expected[1]);

    // Nothing changed: nothing drawn, nothing sent.
    window.render(frame(30.0f));
    EXPECT_EQ(renderer.lastPresented().w * renderer.lastPresented().h, 0);
    EXPECT_EQ(colours(window.display()), expected[1]);

    // The window system lost the window's pixels (it was uncovered, say) and the loop says so:
    // the next frame is sent whole although nothing in it changed.
    window.blank();
    ASSERT_NE(colours(window.display()), expected[1]);
    renderer.invalidate();
    window.render(frame(30.0f));
    EXPECT_EQ(renderer.lastPresented().w, kSide);
    EXPECT_EQ(colours(window.display()), expected[1]);

    // Dragged to a new size (the driver makes its buffers again at its next swap, holding
    // nothing of the old picture): the new frames are drawn and sent whole, letterboxed, and
    // then in part again.
    ASSERT_TRUE(window.resize(kWide, kLow));
    View::shared().setFrameSize({kWide, kLow});
    std::unique_ptr<SdlRenderer> headless = SdlRenderer::createHeadless({kWide, kLow}, "opengl");
    ASSERT_NE(headless, nullptr);
    for (int i = 0; i < 2; ++i) {
        window.render(frame(30.0f));
        EXPECT_EQ(renderer.lastPresented().w, kWide);
        EXPECT_EQ(renderer.lastPresented().h, kLow);
    }
    headless->render(frame(30.0f));
    EXPECT_EQ(colours(window.display()), colours(headless->framePixels()));
    window.render(frame(40.0f));
    EXPECT_LT(renderer.lastPresented().w * renderer.lastPresented().h, kWide * kLow / 2);
    headless->render(frame(40.0f));
    EXPECT_EQ(colours(window.display()), colours(headless->framePixels()));
}

TEST_F(GlWindowTest, APartTheDriversBuffersCannotHoldIsRefusedAndThePlayerGoesOn) {
    GlWindow window(kSide, kSide);
    if (!window.unavailable().empty()) {
        GTEST_SKIP() << window.unavailable();
    }
    for (int i = 0; i < 2; ++i) {
        window.render(frame(10.0f));
    }
    const std::unique_ptr<SubBufferPresent> present = SubBufferPresent::forWindow(window.sdlWindow());
    ASSERT_NE(present, nullptr);
    EXPECT_TRUE(present->show({0, 0, kSide, kSide}, kSide));
    // As a window dragged bigger asks before the driver has its new size: an X error that,
    // unheard, would end the process.
    EXPECT_FALSE(present->show({0, 0, 4 * kSide, 4 * kSide}, 4 * kSide));
    EXPECT_TRUE(present->show({10, 10, kSide / 2, kSide / 2}, kSide));
}

} // namespace
} // namespace engine
