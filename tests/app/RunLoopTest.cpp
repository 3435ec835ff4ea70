// The shared run loop: a reset context draws the same title, and phone input reaches the game.
#include "app/RunLoop.h"

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/KeyListener.h"
#include "engine/core/TouchListener.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The loop as a phone starts it, headless: the game data of this checkout, a store in memory,
// silent audio, then the app's own launch (or `firstScene`).
std::unique_ptr<RunLoop> startLoop(std::function<engine::Ref<engine::Scene>()> firstScene = {}) {
    auto loop = std::make_unique<RunLoop>();
    RunLoop::setDataFolder(std::getenv("GAME_RESOURCES"));
    RunLoop::Display display;
    display.headless = true;
    display.size = {640, 960};
    if (!loop->openDisplay(display)) {
        return nullptr;
    }
    RunLoop::openStore(":memory:");
    RunLoop::openAudio("dummy");
    AppDelegate::setFirstScene(std::move(firstScene));
    loop->launch();
    AppDelegate::setFirstScene({});
    return loop;
}

std::vector<engine::Color4> picture(engine::SdlRenderer& renderer) {
    std::vector<engine::Color4> pixels;
    const engine::Size size = renderer.frameSize();
    for (int y = 0; y < static_cast<int>(size.height); ++y) {
        for (int x = 0; x < static_cast<int>(size.width); ++x) {
            pixels.push_back(renderer.readPixel(x, y));
        }
    }
    return pixels;
}

SDL_Event eventOf(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// A phone drops its GL context in the background: the title, with its pictures and labels, is
// drawn the same after SDL says the render targets, then the whole device, were lost.
TEST(RunLoopContext, TheTitleLooksTheSameAfterItsTargetsAndItsDeviceAreReset) {
    std::unique_ptr<RunLoop> loop = startLoop();
    ASSERT_NE(loop, nullptr);
    for (int i = 0; i < 200; ++i) {
        loop->step(1.0f / 60.0f);
    }
    engine::SdlRenderer& renderer = *loop->renderer();
    const std::vector<engine::Color4> before = picture(renderer);
    const std::size_t drawn = renderer.framesDrawn();
    const std::size_t uploads = renderer.textureUploads();
    loop->step(1.0f / 60.0f);
    ASSERT_EQ(renderer.framesDrawn(), drawn) << "the title is not at rest; the comparison would mean nothing";

    loop->handle(eventOf(SDL_RENDER_TARGETS_RESET));
    loop->step(1.0f / 60.0f);
    EXPECT_EQ(renderer.framesDrawn(), drawn + 1) << "a lost target is drawn again though nothing changed";
    EXPECT_EQ(renderer.textureUploads(), uploads) << "the textures themselves were not lost";
    EXPECT_TRUE(picture(renderer) == before) << "the picture changed after the targets' reset";

    loop->handle(eventOf(SDL_RENDER_DEVICE_RESET));
    loop->step(1.0f / 60.0f);
    EXPECT_EQ(renderer.framesDrawn(), drawn + 2);
    EXPECT_GT(renderer.textureUploads(), uploads) << "every texture the title shows is made again";
    EXPECT_TRUE(picture(renderer) == before) << "the picture changed after the device's reset";
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e = eventOf(type);
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e = eventOf(type);
    e.key.keysym.sym = code;
    return e;
}

// What a phone's SDL sends, on an empty scene that writes down what the game hears.
TEST(RunLoopInput, FingersBackKeyAndLifecycleReachTheGameAsAPhoneSendsThem) {
    std::vector<std::string> heard;
    std::unique_ptr<RunLoop> loop = startLoop([&heard] {
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Events& events = engine::Director::instance().events();
        auto touch = engine::TouchListener::create();
        auto name = [](const char* what, const engine::Touch& t) {
            return std::string(what) + " " + std::to_string(t.getId()) + " " +
                   std::to_string(int(t.getLocation().x)) + "," + std::to_string(int(t.getLocation().y));
        };
        touch->onTouchBegan = [&heard, name](const engine::Touch& t) {
            heard.push_back(name("began", t));
            return true;
        };
        touch->onTouchMoved = [&heard, name](const engine::Touch& t) { heard.push_back(name("moved", t)); };
        touch->onTouchEnded = [&heard, name](const engine::Touch& t) { heard.push_back(name("ended", t)); };
        touch->onTouchCancelled = [&heard](const engine::Touch& t) {
            heard.push_back("cancelled " + std::to_string(t.getId()));
        };
        events.addListener(touch, scene.get());
        auto back = engine::KeyListener::create();
        back->onKeyPressed = [&heard](engine::KeyCode code) {
            heard.push_back(code == engine::KeyCode::Back ? "back" : "other key");
        };
        events.addListener(back, scene.get());
        return scene;
    });
    ASSERT_NE(loop, nullptr);
    loop->step(1.0f / 60.0f);

    struct Case {
        std::vector<SDL_Event> events;
        std::vector<std::string> heard;
    };
    SDL_Event touchMouse = eventOf(SDL_MOUSEBUTTONDOWN);
    touchMouse.button.button = SDL_BUTTON_LEFT;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    const Case cases[] = {
        // Each finger is the lowest touch id free; the frame is 640 x 960 pixels, one a point.
        {{finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 9, 0.5f, 0.25f),
          finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)},
         {"began 0 160,480", "began 1 320,720", "moved 0 320,480"}},
        {{finger(SDL_FINGERUP, 7, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 11, 0.75f, 0.75f)},
         {"ended 0 320,480", "began 0 480,240"}},
        // The mouse SDL makes of a finger, and the finger it makes of the mouse, are not touches again.
        {{touchMouse, finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)}, {}},
        {{key(SDL_KEYDOWN, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_AC_BACK)}, {"back"}},
        // Leaving cancels the fingers still down (the game hears it on its return, its frames stop
        // in the background); they are forgotten, so new ones start again at 0.
        {{eventOf(SDL_APP_WILLENTERBACKGROUND)}, {}},
        {{eventOf(SDL_APP_DIDENTERFOREGROUND), finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)},
         {"cancelled 0", "cancelled 1", "began 0 320,480"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        for (const SDL_Event& e : c.events) {
            loop->handle(e);
        }
        loop->step(1.0f / 60.0f);
        EXPECT_EQ(heard, c.heard) << "case " << (&c - cases);
    }
    loop->handle(eventOf(SDL_APP_WILLENTERBACKGROUND));
    EXPECT_FALSE(engine::Director::instance().isAnimating()) << "no frames in the background";
    loop->handle(eventOf(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    loop->handle(eventOf(SDL_APP_TERMINATING));
    EXPECT_TRUE(loop->done()) << "the app being ended ends the loop";
}

} // namespace
