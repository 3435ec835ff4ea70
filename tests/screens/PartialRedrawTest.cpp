// Drawing again only what changed must give the very frames a whole redraw gives: the same
// screen is played twice from the same start, once each way, and every frame compared (in a
// software-rendered window, what its display was sent; in a GL window, what its X server shows).
#include "app/SceneCatalogue.h"
#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/Emulator.h"
#include "tests/support/GlWindow.h"
#include "tests/support/SoftwareWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::SdlRenderer;

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) {
        h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

struct Visit {
    const char* name;
    const char* scene;
    SceneArgs args;
    int frames;
    // Input at its frame (the scroll list dragged, a button pressed), given the fixture.
    std::function<void(int frame)> input;
};

// SDL's software renderer drawing a shown window, as the desktop player draws it.
constexpr const char* kSoftwareWindow = "software_window";
// SDL's GL renderer drawing a shown X11 window, as the desktop player draws it.
constexpr const char* kGlWindow = "gl_window";

class PartialRedrawTest : public ScreenFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Plays `visit` from a fresh start; every frame's hash. `inPart` gets the frames drawn in part.
    // Drawn whole (`redrawChanges` false), the software renderer also scales every copy as SDL
    // does, none kept at its shown size: the frames to match are SDL's own.
    std::vector<std::uint64_t> play(const Visit& visit, const std::string& output, bool redrawChanges,
                                    std::size_t& inPart) {
        TearDown();
        SetUp();
        setScreen({540.0f, 960.0f}, {640.0f, 1136.0f});
        const bool windowed = output == kSoftwareWindow || output == kGlWindow;
        std::unique_ptr<engine::ShownWindow> window;
        std::unique_ptr<SdlRenderer> headless;
        std::vector<std::uint64_t> hashes;
        if (output == kGlWindow) {
            auto glWindow = std::make_unique<engine::GlWindow>(540, 960);
            unavailable_ = glWindow->unavailable();
            if (!unavailable_.empty()) {
                return hashes;
            }
            // What the server shows must come from parts sent, not from swaps.
            EXPECT_TRUE(glWindow->renderer()->presentsParts());
            window = std::move(glWindow);
        } else if (windowed) {
            window = std::make_unique<engine::SoftwareWindow>(540, 960);
        } else {
            headless = SdlRenderer::createHeadless({540.0f, 960.0f}, output);
        }
        SdlRenderer* renderer = window ? window->renderer() : headless.get();
        EXPECT_NE(renderer, nullptr);
        if (!renderer) {
            return hashes;
        }
        renderer->setRedrawChanges(redrawChanges);
        renderer->setKeepShownSize(redrawChanges);
        // A window leaves a frame at rest undrawn, as the player's does.
        renderer->setSkipUnchanged(windowed && redrawChanges);
        engine::Director::instance().setRenderer(window ? static_cast<engine::Renderer*>(window.get()) : renderer);
        runScene(makeCatalogueScene(visit.scene, visit.args));
        for (int frame = 0; frame < visit.frames; ++frame) {
            if (visit.input) {
                visit.input(frame);
            }
            runFrames(1);
            hashes.push_back(fnv1a(window ? window->display() : renderer->framePixels()));
        }
        inPart = renderer->framesDrawnInPart();
        engine::Director::instance().setRenderer(nullptr);
        engine::Director::instance().reset();
        return hashes;
    }

    // Why the last play found no GL window ("" when it had one).
    std::string unavailable_;
};

TEST_P(PartialRedrawTest, FramesDrawnInPartAreTheFramesDrawnWhole) {
    const char* driver = GetParam();
    if (std::string(driver) == "opengl" || std::string(driver) == kGlWindow) {
        SKIP_UNDER_EMULATED_SOFTPIPE("a frame drawn again in part differs from the whole by a level here and there");
    }
    SceneArgs result;
    result.score = 123'450;
    result.coins = 114;
    const Visit visits[] = {
        {"the main menu, its arrow pointing and its list dragged", "menu", {}, 360,
         [this](int frame) {
             if (frame == 150) {
                 swipe({320.0f, 500.0f}, {320.0f, 700.0f}, 10);
             }
         }},
        {"the puzzle result counting up", "result", result, 300, {}},
    };
    for (const Visit& visit : visits) {
        std::size_t wholeInPart = 0;
        std::size_t inPart = 0;
        const std::vector<std::uint64_t> whole = play(visit, driver, false, wholeInPart);
        if (!unavailable_.empty()) {
            GTEST_SKIP() << unavailable_;
        }
        const std::vector<std::uint64_t> part = play(visit, driver, true, inPart);
        ASSERT_EQ(whole.size(), part.size()) << visit.name << " on " << driver;
        for (std::size_t f = 0; f < whole.size(); ++f) {
            ASSERT_EQ(whole[f], part[f]) << visit.name << " on " << driver << ": frame " << f;
        }
        EXPECT_EQ(wholeInPart, 0u);
        // Most of these frames change only a little: they must really have been drawn in part.
        EXPECT_GT(inPart, whole.size() / 2) << visit.name << " on " << driver;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, PartialRedrawTest, ::testing::Values("opengl", "software", kSoftwareWindow, kGlWindow),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
