// SDL's software renderer in a window sends the display only what changed, and nothing that came out the same.
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/ScopedView.h"
#include "tests/support/SoftwareWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr int kSide = 100;

void addSquare(DrawList& list, const Texture* texture, float x, float y, float side, Color4 tint) {
    const Vertex corners[4] = {{x, y, 0, 1, tint},
                               {x + side, y, 1, 1, tint},
                               {x + side, y + side, 1, 0, tint},
                               {x, y + side, 0, 0, tint}};
    list.addQuad(texture, corners);
}

// A grey ground, a picture scaled up from 2 x 2 to 20 x 20 at `pictureX`, and a square at `outsideX`,
// which may lie beyond the design area.
DrawList frame(const Texture* picture, float pictureX, float outsideX) {
    DrawList list;
    addSquare(list, nullptr, 0, 0, kSide, {90, 90, 90, 255});
    addSquare(list, picture, pictureX, 40, 20, {255, 255, 255, 255});
    addSquare(list, nullptr, outsideX, 10, 10, {255, 0, 0, 255});
    return list;
}

TEST(SoftwareWindowTest, SendsOnlyTheChangedPartAndNothingThatCameOutTheSame) {
    const ScopedView view({kSide, kSide}, {kSide, kSide});
    {
        // Drawn as the desktop player draws a window, and beside it whole frames scaled by SDL itself.
        SoftwareWindow window(kSide, kSide);
        SoftwareWindow whole(kSide, kSide);
        ASSERT_NE(window.renderer(), nullptr);
        ASSERT_NE(whole.renderer(), nullptr);
        ASSERT_EQ(window.renderer()->driverName(), "software");
        window.renderer()->setSkipUnchanged(true);
        window.renderer()->setRedrawChanges(true);
        whole.renderer()->setKeepShownSize(false);

        const Ref<Texture> picture = Texture::create(
            2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
        enum class Sent { Whole, Part, Nothing };
        struct Step {
            const char* what;
            float pictureX;
            float outsideX;
            Sent sent;
            bool sameAsShown; // drawn again in part, and its pixels came out as the shown ones
        };
        const Step steps[] = {
            {"the first frame", 5.0f, 150.0f, Sent::Whole, false},
            {"the picture moved less than a pixel", 5.25f, 150.0f, Sent::Nothing, true},
            {"the picture moved a pixel", 6.0f, 150.0f, Sent::Part, false},
            {"only what lies beyond the design area moved", 6.0f, 160.0f, Sent::Nothing, false},
            {"nothing changed", 6.0f, 160.0f, Sent::Nothing, false},
            {"the picture moved across", 30.5f, 160.0f, Sent::Part, false},
            {"the picture moved back less than a pixel", 30.0f, 160.0f, Sent::Nothing, true},
            {"the picture moved back", 12.0f, 160.0f, Sent::Part, false},
        };
        std::size_t sameAsShown = 0;
        for (const Step& step : steps) {
            const DrawList list = frame(picture.get(), step.pictureX, step.outsideX);
            window.render(list);
            whole.render(list);
            const SDL_Rect sent = window.renderer()->lastPresented();
            const bool all = sent.w == kSide && sent.h == kSide;
            const Sent got = sent.w <= 0 || sent.h <= 0 ? Sent::Nothing : all ? Sent::Whole : Sent::Part;
            EXPECT_EQ(got, step.sent) << step.what;
            sameAsShown += step.sameAsShown ? 1 : 0;
            EXPECT_EQ(window.renderer()->framesDrawnAsShown(), sameAsShown) << step.what;
            // What the display holds is what a whole redraw shows, sent or not.
            ASSERT_EQ(window.display(), whole.display()) << step.what;
        }
        EXPECT_EQ(window.renderer()->framesPresented(), 4u);
    }
}

} // namespace
} // namespace engine
