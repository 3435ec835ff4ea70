#include "desktop/DesktopPlayer.h"

#include "app/bridge/AdControl.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The window loop's event mapping, fed SDL events directly on a headless player showing an empty
// scene whose listeners record what the game would hear.
class DesktopPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        player_->step(1.0f / 60.0f);
        engine::Events& events = engine::Director::instance().events();
        auto touch = engine::TouchListener::create();
        touch->onTouchBegan = [this](const engine::Touch& t) {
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
            heard.push_back(code == engine::KeyCode::Back ? "back" : "other key");
        };
        events.addListener(key, scene.get());
        auto tilt = engine::AccelerationListener::create();
        tilt->onAcceleration = [this](const engine::Acceleration& a) { tiltX = a.x; };
        events.addListener(tilt, scene.get());
    }
    void TearDown() override {
        player_.reset();
        fs::remove_all(dir_);
    }

    void frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) {
            player_->handle(event);
        }
        player_->step(1.0f / 60.0f);
    }
    static SDL_Event key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        return e;
    }
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    std::vector<std::string> heard;
    double tiltX = 99.0;
    fs::path dir_;
    std::unique_ptr<DesktopPlayer> player_;
};

TEST_F(DesktopPlayerTest, EscapeAndBackspaceAreTheBackKey) {
    frame({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_BACKSPACE),
           key(SDL_KEYDOWN, SDLK_a)});
    EXPECT_EQ(heard, (std::vector<std::string>{"back", "back"}));
}

TEST_F(DesktopPlayerTest, ArrowKeysTiltWhileHeld) {
    frame({});
    EXPECT_EQ(tiltX, 0.0);
    frame({key(SDL_KEYDOWN, SDLK_RIGHT)});
    EXPECT_EQ(tiltX, 1.0);
    frame({key(SDL_KEYUP, SDLK_RIGHT), key(SDL_KEYDOWN, SDLK_LEFT)});
    EXPECT_EQ(tiltX, -1.0);
    frame({key(SDL_KEYUP, SDLK_LEFT)});
    EXPECT_EQ(tiltX, 0.0);
}

TEST_F(DesktopPlayerTest, LeftButtonIsTouchZeroUnlessAPlaceholderTakesIt) {
    frame({mouse(SDL_MOUSEBUTTONDOWN, 100, 100), mouse(SDL_MOUSEMOTION, 120, 100),
           mouse(SDL_MOUSEBUTTONUP, 120, 100)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 100,1036", "moved", "ended"}));

    heard.clear();
    AdControl::showFooterAd();
    frame({mouse(SDL_MOUSEBUTTONDOWN, 100, 1130), mouse(SDL_MOUSEMOTION, 100, 900),
           mouse(SDL_MOUSEBUTTONUP, 100, 900)});
    EXPECT_TRUE(heard.empty()) << heard.front();

    AdControl::showInterstitialAd();
    frame({mouse(SDL_MOUSEBUTTONDOWN, 100, 100), mouse(SDL_MOUSEBUTTONUP, 100, 100)});
    EXPECT_TRUE(heard.empty()) << "the click that closed the interstitial reached the game";
    EXPECT_EQ(player_->host().modal(), nullptr);
}

TEST_F(DesktopPlayerTest, MinimisingAndFocusAreBackgroundAndForeground) {
    frame({mouse(SDL_MOUSEBUTTONDOWN, 100, 100)});
    frame({window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    EXPECT_EQ(player_->host().reminders().size(), 3u) << "one move to the background schedules three";

    // The game's frames stop in the background, so it hears of the lost touch on its return.
    frame({window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(heard.back(), "cancelled") << "a touch held while leaving must not stay down";
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    EXPECT_TRUE(player_->host().reminders().empty());

    frame({window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(player_->host().reminders().size(), 3u);
}

} // namespace
