// The desktop player's input and window: keys, mouse, wheel, pads, focus, resize and frame pacing.
#include "desktop/DesktopPlayer.h"

#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/InterstitialLayer.h"
#include "screens/ModalLayer.h"
#include "screens/Screen.h"
#include "screens/TitleLayer.h"

#include "tests/desktop/SdlEvents.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The window loop's event mapping, fed SDL events directly on a headless player showing an empty
// scene whose listeners record what the game would hear.
class DesktopPlayerTest : public ::testing::Test {
protected:
    // Starts the player on a fixed seed and time, then swaps the sample for an empty scene and
    // hangs one listener of each sort on it. The listeners belong to that scene, so they must be
    // added after the swap.
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("desktop-player-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        PlayerOptions options;
        options.headless = true;
        options.size = {640, 1136};
        options.scene = "sample";
        options.dataDir = (dir_ / "data").string();
        options.seed = 1;
        options.time = 1700000000;
        player_ = std::make_unique<DesktopPlayer>(std::move(options));
        ASSERT_TRUE(player_->start());

        engine::Ref<engine::Scene> scene = engine::Scene::create();
        // Replacing the sample ends its fade (and the input block with it) on the next step.
        engine::Director::instance().runWithScene(scene);
        // This step has to run before a test sends input, because the sample's fade would
        // otherwise still block it.
        player_->step(1.0f / 60.0f);
        engine::Events& events = engine::Director::instance().events();
        auto touch = engine::TouchListener::create();
        touch->onTouchBegan = [this](const engine::Touch& t) {
            // The location is cut to whole numbers, so a touch at 533.3 is recorded as 533.
            heard.push_back("began " + std::to_string(int(t.getLocation().x)) + "," +
                            std::to_string(int(t.getLocation().y)));
            return true;
        };
        touch->onTouchMoved = [this](const engine::Touch&) { heard.push_back("moved"); };
        touch->onTouchEnded = [this](const engine::Touch&) { heard.push_back("ended"); };
        touch->onTouchCancelled = [this](const engine::Touch&) { heard.push_back("cancelled"); };
        events.addListener(touch, scene.get());
        auto key = engine::KeyListener::create();
        key->onKeyPressed = [this](engine::KeyCode code) {
            // Any key other than Back is recorded too, so a key that should be ignored shows up as
            // an extra entry.
            heard.push_back(code == engine::KeyCode::Back ? "back" : "other key");
        };
        events.addListener(key, scene.get());
        auto tilt = engine::AccelerationListener::create();
        tilt->onAcceleration = [this](const engine::Acceleration& a) { tiltX = a.x; };
        events.addListener(tilt, scene.get());
        events.setAccelerometerEnabled(true);
        auto wheel = engine::ScrollListener::create();
        wheel->onScroll = [this](engine::Vec2 at, float notches) {
            heard.push_back("wheel " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + " " +
                            std::to_string(notches));
            return true;
        };
        events.addListener(wheel, scene.get());
    }
    // The player goes first, because its data folder lies inside the one removed next.
    void TearDown() override {
        player_.reset();
        fs::remove_all(dir_);
    }

    // Hands over all the events in order before a single step, so they fall within the same frame.
    // An empty list just lets one frame pass.
    void frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) {
            player_->handle(event);
        }
        player_->step(1.0f / 60.0f);
    }
    std::vector<std::string> heard;
    // No tilt has this value, so a test that reads 0.0 knows the listener was really called.
    double tiltX = 99.0;
    fs::path dir_;
    std::unique_ptr<DesktopPlayer> player_;
};

TEST_F(DesktopPlayerTest, EscapeAndBackspaceAreTheBackKey) {
    // Four events give two entries: the release of Escape and the letter key must both stay
    // silent.
    frame({keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), keyEvent(SDL_KEYUP, SDLK_ESCAPE),
           keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), keyEvent(SDL_KEYDOWN, SDLK_a)});
    EXPECT_EQ(heard, (std::vector<std::string>{"back", "back"}));
}

// A phone's back button closes an ad or the leaderboard before the app hears it: so does the
// desktop's back key with the host's overlay up; with none up, the game has it again.
TEST_F(DesktopPlayerTest, TheBackKeyClosesTheHostsOverlayFirst) {
    const struct {
        const char* name;
        void (*open)();
    } overlays[] = {{"interstitial", [] { AdControl::showInterstitialAd(); }},
                    {"leaderboard", [] { AppPlatform::showLeaderBoard(); }},
                    {"reward video", [] { AdControl::showRewardAd(); }}};
    for (const auto& overlay : overlays) {
        SCOPED_TRACE(overlay.name);
        heard.clear();
        overlay.open();
        frame({});
        ASSERT_NE(player_->host().modal(), nullptr);
        frame({keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), keyEvent(SDL_KEYUP, SDLK_ESCAPE)});
        EXPECT_EQ(player_->host().modal(), nullptr) << "closed by the back key";
        EXPECT_TRUE(heard.empty()) << "the game under it heard nothing";
        frame({keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), keyEvent(SDL_KEYUP, SDLK_ESCAPE)});
        EXPECT_EQ(heard, (std::vector<std::string>{"back"}));
    }
}

TEST_F(DesktopPlayerTest, ArrowKeysTiltWhileHeld) {
    frame({});
    EXPECT_EQ(tiltX, 0.0);
    frame({keyEvent(SDL_KEYDOWN, SDLK_RIGHT)});
    EXPECT_EQ(tiltX, 1.0);
    // Release and opposite press arrive in one frame, and the tilt goes straight from 1.0 to -1.0.
    frame({keyEvent(SDL_KEYUP, SDLK_RIGHT), keyEvent(SDL_KEYDOWN, SDLK_LEFT)});
    EXPECT_EQ(tiltX, -1.0);
    frame({keyEvent(SDL_KEYUP, SDLK_LEFT)});
    EXPECT_EQ(tiltX, 0.0);
}

TEST_F(DesktopPlayerTest, LeftButtonIsTouchZeroUnlessAPlaceholderTakesIt) {
    // SDL counts y from the top and the game from the bottom, so a press at y 100 is heard at 1136
    // - 100 = 1036.
    frame({mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 100), mouseEvent(SDL_MOUSEMOTION, 120, 100),
           mouseEvent(SDL_MOUSEBUTTONUP, 120, 100)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 100,1036", "moved", "ended"}));

    heard.clear();
    AdControl::showFooterAd();
    // The press lands on the banner at the bottom, and the pointer then leaves it before the
    // release. The game must hear neither the move nor the release, since the placeholder took the
    // press.
    frame({mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 1130), mouseEvent(SDL_MOUSEMOTION, 100, 900),
           mouseEvent(SDL_MOUSEBUTTONUP, 100, 900)});
    EXPECT_TRUE(heard.empty()) << heard.front();

    AdControl::showInterstitialAd();
    // The press closes the placeholder, yet the release that follows must not reach the game
    // either.
    frame({mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 100), mouseEvent(SDL_MOUSEBUTTONUP, 100, 100)});
    EXPECT_TRUE(heard.empty()) << "the click that closed the interstitial reached the game";
    EXPECT_EQ(player_->host().modal(), nullptr);
}

TEST_F(DesktopPlayerTest, TheWheelScrollsUnderThePointerAwayFromTheUserUpward) {
    // The y values flip as for touches: 100 becomes 1036 and 1036 becomes 100. The event with the
    // extra true has its sign turned, from 1.0 to -1.0, and the one with zero notches is not
    // heard, so four events give three entries.
    frame({wheelEvent(1.0f, 100, 100), wheelEvent(-2.5f, 300, 1036), wheelEvent(1.0f, 100, 100, true),
           wheelEvent(0.0f, 100, 100)});
    EXPECT_EQ(heard, (std::vector<std::string>{"wheel 100,1036 1.000000", "wheel 300,100 -2.500000",
                                               "wheel 100,1036 -1.000000"}));
}

TEST_F(DesktopPlayerTest, MinimisingAndFocusAreBackgroundAndForeground) {
    frame({mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 100)});
    // Minimising also brings a loss of focus. The pair must count as one move to the background,
    // leaving three reminders and not six.
    frame({windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    EXPECT_EQ(player_->host().reminders().size(), 3u) << "one move to the background schedules three";

    // The game's frames stop in the background, so it hears of the lost touch on its return.
    frame({windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(heard.back(), "cancelled") << "a touch held while leaving must not stay down";
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    EXPECT_TRUE(player_->host().reminders().empty());

    // Losing focus without being minimised is enough to go to the background. The list was empty
    // just before, so these three are new.
    frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(player_->host().reminders().size(), 3u);
}

TEST_F(DesktopPlayerTest, SpaceAndPPressTheJumpZoneAndThePauseCorner) {
    // Space goes down and up in separate frames, P within one frame; both must give a complete
    // touch. The right third of 640 runs from 426.7 to 640 and its middle is 533.3, heard as 533.
    frame({keyEvent(SDL_KEYDOWN, SDLK_SPACE)});
    frame({keyEvent(SDL_KEYUP, SDLK_SPACE)});
    frame({keyEvent(SDL_KEYDOWN, SDLK_p), keyEvent(SDL_KEYUP, SDLK_p)});
    // Design 640 x 1136: the jump zone's right third of the control strip, the pause corner's centre.
    EXPECT_EQ(heard, (std::vector<std::string>{"began 533,100", "ended", "began 50,1086", "ended"}));
}

// Escape in a running round opens its pause panel, as the pause corner does; the game's own back
// key (a phone's) still does nothing there.
TEST(DesktopRound, EscapeInARunningRoundOpensItsPausePanel) {
    for (const char* scene : {"puzzle", "action"}) {
        SCOPED_TRACE(scene);
        const fs::path dir = fs::temp_directory_path() / ("desktop-round-" + std::to_string(::getpid()));
        PlayerOptions options;
        options.headless = true;
        options.size = {640, 1136};
        options.scene = scene;
        // The bot answers the how-to-play panel; the round runs once its countdown is over.
        options.bot = std::string(scene) == "puzzle" ? "greedy" : "runner";
        options.dataDir = (dir / "data").string();
        options.seed = 4;
        options.time = 1700000000;
        DesktopPlayer player(std::move(options));
        ASSERT_TRUE(player.start());
        for (int i = 0; i < 420; ++i) {
            player.step(1.0f / 60.0f);
        }
        auto* round = dynamic_cast<engine::Node*>(runningScreen());
        ASSERT_NE(round, nullptr);
        engine::Director::instance().events().keyPressed(engine::KeyCode::Back);
        engine::Director::instance().events().keyReleased(engine::KeyCode::Back);
        player.step(1.0f / 60.0f);
        EXPECT_EQ(round->getChildByTag(InterstitialLayer::kTag), nullptr) << "the phone's back key";

        player.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
        player.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
        player.step(1.0f / 60.0f);
        auto* panel = dynamic_cast<InterstitialLayer*>(round->getChildByTag(InterstitialLayer::kTag));
        ASSERT_NE(panel, nullptr) << "Escape";
        EXPECT_EQ(panel->getForm(), InterstitialLayer::Pause);
        // Escape again leaves the panel as it is, as the phone's back key does.
        player.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
        player.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
        player.step(1.0f / 60.0f);
        EXPECT_EQ(round->getChildByTag(InterstitialLayer::kTag), panel);
        fs::remove_all(dir);
    }
}

// The saved state's notice, laid over whatever screen is up, stays over it when the screen is laid
// out again for a new shape (built again or in place), its dialog laid out for the new size.
TEST(DesktopRelayout, TheStoresNoticeStaysOverTheScreenLaidOutAgain) {
    for (const char* scene : {"title", "puzzle"}) {
        SCOPED_TRACE(scene);
        const fs::path dir = fs::temp_directory_path() / ("desktop-notice-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A file that is no store: it is kept aside, and the notice says so.
        std::ofstream(dir / "data" / "settings.db")
            << "not a database at all, but long enough to be read as one";
        PlayerOptions options;
        options.headless = true;
        options.size = {640, 1252};
        options.scene = scene;
        options.dataDir = (dir / "data").string();
        options.seed = 2;
        options.time = 1700000000;
        ScriptedInput resize{ScriptedInput::Kind::Resize, 90, {}, {}, {}};
        resize.size = {640, 960};
        options.inputs.push_back(resize);
        DesktopPlayer player(std::move(options));
        ASSERT_TRUE(player.start());
        const auto notice = [] {
            engine::Scene* shown = engine::Director::instance().runningScene();
            const auto* screen = dynamic_cast<engine::Node*>(runningScreen());
            for (const engine::Ref<engine::Node>& child : shown->children()) {
                for (const engine::Ref<engine::Node>& inner : child->children()) {
                    if (child.get() != screen && dynamic_cast<ModalLayer*>(inner.get()) != nullptr) {
                        return static_cast<ModalLayer*>(inner.get());
                    }
                }
            }
            return static_cast<ModalLayer*>(nullptr);
        };
        for (int i = 0; i < 89; ++i) {
            player.step(1.0f / 60.0f);
        }
        ASSERT_NE(notice(), nullptr) << "the notice is up before the resize";
        for (int i = 0; i < 3; ++i) {
            player.step(1.0f / 60.0f);
        }
        ASSERT_EQ(engine::View::shared().designSize().height, 960.0f);
        ModalLayer* after = notice();
        ASSERT_NE(after, nullptr) << "the notice is still over the screen";
        EXPECT_EQ(after->getDimLayer()->getContentSize().height, 960.0f);
        EXPECT_EQ(after->getPanel()->getPositionY(), 480.0f);
        fs::remove_all(dir);
    }
}

// Delivers what SDL has queued (the virtual pad's device and button events) as the window loop would.
void pumpInto(DesktopPlayer& player) {
    // Values set on a virtual pad become events only when SDL updates its controllers, so this
    // comes before the polling.
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        player.handle(event);
    }
}

TEST_F(DesktopPlayerTest, AGameControllerPlugsInPressesTiltsAndUnplugs) {
    // Headless there is no focused window, and SDL drops pad input without one unless told not to.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle on the pad, used to set its buttons and axes.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    pumpInto(*player_);
    EXPECT_EQ(player_->pads().count(), 1) << "plugged in while the game runs";

    // Each change gets its own pump and step, so a press and its release are heard in different
    // frames.
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        pumpInto(*player_);
        player_->step(1.0f / 60.0f);
    };
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"began 533,100", "ended", "began 50,1086", "ended", "back"}));

    struct Tilt {
        Sint16 stickX;
        bool dpadLeft;
        double expected;
    };
    // A stick at 4000 gives no tilt and one at 20384 gives half, which fits a dead zone of about
    // 8000 with the rest stretched to 1: (20384 - 8000) / (32767 - 8000) = 0.5. In the fifth row
    // the d-pad's left beats a stick held fully right.
    const Tilt tilts[] = {{32767, false, 1.0}, {-32768, false, -1.0}, {4000, false, 0.0},
                          {20384, false, 0.5}, {32767, true, -1.0},   {0, false, 0.0}};
    for (const Tilt& t : tilts) {
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, t.stickX);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, t.dpadLeft ? 1 : 0);
        pumpInto(*player_);
        player_->step(1.0f / 60.0f);
        EXPECT_NEAR(tiltX, t.expected, 0.01) << "stick " << t.stickX << (t.dpadLeft ? ", d-pad left" : "");
    }

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    // The removal reaches the player as an event, so it must be pumped before the subsystem is
    // shut down.
    pumpInto(*player_);
    EXPECT_EQ(player_->pads().count(), 0) << "unplugged";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A real window (of SDL's offscreen driver): resizing it fits the view again and chooses the design
// height as the launch does; F11 fills the screen and comes back. Each time the screen on view is
// laid out again for the new shape, as one opened at it is: its scene covers the design area.
TEST(DesktopWindow, ResizeAndFullscreenRefitTheViewAndTheScreen) {
    const fs::path dir = fs::temp_directory_path() / ("desktop-window-" + std::to_string(::getpid()));
    PlayerOptions options;
    options.size = {640, 960};
    options.scene = "title";
    options.dataDir = (dir / "data").string();
    DesktopPlayer player(std::move(options));
    ASSERT_TRUE(player.start());
    ASSERT_NE(player.window(), nullptr);
    const engine::View& view = engine::View::shared();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(player.window(), &w, &h);
    EXPECT_EQ(view.frameSize().width, static_cast<float>(w))
        << "the view has the window's size from the start";
    EXPECT_EQ(view.frameSize().height, static_cast<float>(h));
    EXPECT_EQ(view.designSize().height, 960.0f);

    auto deliver = [&] {
        SDL_Event event;
        SDL_PumpEvents();
        while (SDL_PollEvent(&event) != 0) {
            player.handle(event);
        }
        player.step(1.0f / 60.0f);
    };
    auto laidOutForTheView = [&](const std::string& when) {
        engine::Scene* scene = engine::Director::instance().runningScene();
        ASSERT_NE(scene, nullptr) << when;
        EXPECT_EQ(scene->getContentSize().height, view.designSize().height) << when;
        EXPECT_NE(dynamic_cast<TitleLayer*>(runningScreen()), nullptr) << when << ": still the title";
    };
    struct Size {
        int w, h;
        float designHeight;
    };
    for (const Size& size : {Size{640, 1136, 1136.0f}, Size{500, 1000, 1252.0f}, Size{600, 700, 960.0f}}) {
        SDL_SetWindowSize(player.window(), size.w, size.h);
        deliver();
        EXPECT_EQ(view.frameSize().width, static_cast<float>(size.w));
        EXPECT_EQ(view.frameSize().height, static_cast<float>(size.h));
        EXPECT_EQ(view.designSize().height, size.designHeight) << size.w << "x" << size.h;
        laidOutForTheView(std::to_string(size.w) + "x" + std::to_string(size.h));
    }

    const SDL_Event f11 = keyEvent(SDL_KEYDOWN, SDLK_F11);
    player.handle(f11);
    deliver();
    EXPECT_NE(SDL_GetWindowFlags(player.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_GetRendererOutputSize(SDL_GetRenderer(player.window()), &w, &h);
    EXPECT_EQ(view.frameSize().width, static_cast<float>(w));
    EXPECT_EQ(view.frameSize().height, static_cast<float>(h));
    laidOutForTheView("fullscreen");
    player.handle(f11);
    deliver();
    EXPECT_EQ(SDL_GetWindowFlags(player.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    laidOutForTheView("back from fullscreen");
    fs::remove_all(dir);
}

// The window loop's pacing, driven by a made-up clock: each pass is one refresh of a display at
// the given rate, and over five seconds the game must step 300 times at 1/60 s.
TEST_F(DesktopPlayerTest, WindowLoopStepsAtTheFrameIntervalWhateverTheDisplayRate) {
    // The clock runs on through both rates and the stall, so it never goes backwards.
    double now = 50.0;
    for (const double hz : {144.0, 30.0}) {
        SCOPED_TRACE(hz);
        const int before = player_->frames();
        int most = 0;
        for (int pass = 0; pass < static_cast<int>(hz * 5.0); ++pass) {
            most = std::max(most, player_->runDueSteps(now));
            now += 1.0 / hz;
        }
        EXPECT_NEAR(player_->frames() - before, 300, 1);
        // A refresh at 144 Hz lasts 6.9 ms, less than a 16.7 ms step, so no pass may run two. At
        // 30 Hz it lasts 33.3 ms, which makes two steps.
        EXPECT_EQ(most, hz > 60.0 ? 1 : 2);
        EXPECT_FLOAT_EQ(engine::Director::instance().frameDelta(), 1.0f / 60.0f);
    }
    // A stall of three seconds is caught up by a few steps, not by 180.
    now += 3.0;
    EXPECT_EQ(player_->runDueSteps(now), 4);
    // One interval later a single step is due, which shows that the rest of the stall was dropped
    // and not carried over.
    EXPECT_EQ(player_->runDueSteps(now + 1.0 / 60.0), 1);
}

// A picture decoded on a worker and freed on the main thread once uploaded goes back to the
// system, even after an earlier big buffer was freed (which raises glibc's mapping threshold).
TEST(DesktopProcessDefaults, PicturesDecodedOnWorkersAreNotKeptInTheirHeapsOnceFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    DesktopPlayer::setProcessDefaults();
    constexpr std::size_t kPicture = 1 << 20;
    {
        // Freeing this 2 MiB block can raise glibc's threshold above the 1 MiB pictures, which
        // would then come from a heap. The volatile read keeps the buffer from being optimised
        // away.
        std::vector<char> startup(2 * kPicture, 1);
        volatile char seen = startup[kPicture];
        (void)seen;
    }
    std::vector<std::vector<char>> pictures;
    // Allocating on another thread lets glibc use a heap other than the main one, while the
    // buffers are freed later on the main thread.
    std::thread worker([&] {
        for (int i = 0; i < 8; ++i) {
            pictures.emplace_back(kPicture, 1);
        }
    });
    worker.join();
    pictures.clear();
    // Eight pictures kept by the heaps would count as about 8 MiB here; less than one picture may
    // remain.
    EXPECT_LT(mallinfo2().fordblks, kPicture) << "bytes freed but still held by the heaps";
#endif
}

} // namespace
