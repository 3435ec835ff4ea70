// The run loop shared by the phone and the desktop: window, audio, store, events and the paced frames.
#include "app/RunLoop.h"

#include "GameSettings.h"
#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/DriverAllocations.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kDefaultInterval = 1.0f / 60.0f;
// The phone shape of a frame when none is asked for and there is no screen to measure.
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// The folder SDL's preference path names for the game (a phone's own files folder ignores it).
constexpr const char* kPrefFolder = "coincascade";
constexpr const char* kStoreFile = "settings.db";

float frameInterval() {
    const float interval = engine::View::shared().animationInterval();
    return interval > 0.0f ? interval : kDefaultInterval;
}

void logError(const std::string& line) {
    engine::Log::write(engine::Log::Level::Error, line);
}

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The asked size made smaller, its shape kept, until it fits nine tenths of the screen's usable
// area.
std::pair<int, int> fittedToScreen(std::pair<int, int> asked) {
    SDL_Rect usable{};
    auto [width, height] = asked;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double scale = std::min({1.0, usable.w * 0.9 / width, usable.h * 0.9 / height});
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    return {width, height};
}

} // namespace

RunLoop::RunLoop() = default;

RunLoop::~RunLoop() {
    AppDelegate::destroyInstance();
    engine::resetProcessState();
    engine::DriverAllocations paused;
    if (accelerometer_ != nullptr) {
        SDL_SensorClose(accelerometer_);
    }
    renderer_.reset();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

bool RunLoop::start(const std::string& dataFolder) {
    // A phone's back key comes to the game instead of ending the activity; the game is upright.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (!setDataFolder(dataFolder)) {
        logError("coincascade: no game data at " + dataFolder);
        return false;
    }
    // The library's native initialisation comes first, as a phone's platform layer does it: the
    // application object answers the rendering surface's attributes. The surface is drawn with
    // OpenGL ES 2, the phone's GL, wherever SDL offers it.
    AppDelegate::nativeInit();
    Display display;
    display.context = AppDelegate::instance()->contextAttributes();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (!openDisplay(display)) {
        return false;
    }
    const std::string store = preferenceStorePath();
    openStore(store.empty() ? ":memory:" : store);
    openAudio("");
    launch();
    return true;
}

bool RunLoop::setDataFolder(const std::string& folder) {
    engine::Resources::clearSearchPaths();
    return engine::Resources::addSearchPath(folder);
}

bool RunLoop::openDisplay(const Display& display) {
    headless_ = display.headless;
    if (display.headless) {
        const auto [w, h] = display.size.value_or(std::make_pair(kDefaultWidth, kDefaultHeight));
        renderer_ = engine::SdlRenderer::createHeadless({static_cast<float>(w), static_cast<float>(h)}, {},
                                                        display.driverLoaded);
        if (renderer_ == nullptr) {
            return false;
        }
        // A screen at rest is not drawn again; a screen where little moves draws only that.
        renderer_->setSkipUnchanged(true);
        renderer_->setRedrawChanges(true);
        return true;
    }
    if (!openWindow(display)) {
        return false;
    }
    openAccelerometer();
    return true;
}

bool RunLoop::openWindow(const Display& display) {
    engine::DriverAllocations paused;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("coincascade: no display (") + SDL_GetError() + ")" + display.noDisplayHint);
        return false;
    }
    // With no X11 or Wayland display SDL falls back on a driver that shows nothing; a window
    // there is only what someone asked for by naming the driver in SDL_VIDEODRIVER.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        logError("coincascade: no display (neither DISPLAY nor WAYLAND_DISPLAY is usable)" +
                 display.noDisplayHint);
        return false;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    std::pair<int, int> size{kDefaultWidth, kDefaultHeight};
    if (display.size) {
        size = fittedToScreen(*display.size);
    } else {
        // A phone's window is its whole screen.
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            size = {mode.w, mode.h};
        }
        flags |= SDL_WINDOW_FULLSCREEN;
    }
    if (display.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (const auto& c = display.context) {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, c->red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, c->green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, c->blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, c->alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, c->depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, c->stencil);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, c->samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, c->samples);
        flags |= SDL_WINDOW_OPENGL;
    }
    window_ = SDL_CreateWindow(GAME_VIEW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.first,
                               size.second, flags);
    if (window_ == nullptr) {
        logError(std::string("coincascade: cannot open a window: ") + SDL_GetError());
        return false;
    }
    renderer_ = engine::SdlRenderer::createForWindow(window_);
    if (renderer_ == nullptr) {
        return false;
    }
    // A window draws straight into itself; a screenshot needs the frame kept for reading back.
    renderer_->setKeepFrame(display.keepFrame);
    // A screen at rest is not drawn again: the pacer sleeps until the next step instead; a
    // screen where little moves draws only that.
    renderer_->setSkipUnchanged(true);
    renderer_->setRedrawChanges(true);
    return true;
}

// The first accelerometer SDL knows of (a phone's; a desktop usually has none).
void RunLoop::openAccelerometer() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        return;
    }
    for (int i = 0; i < SDL_NumSensors() && accelerometer_ == nullptr; ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
        }
    }
}

void RunLoop::openStore(const std::string& path) {
    // Opened on a worker while the first screen is made and drawn: nothing reads the saved state
    // before the startup's steps begin on the next frame.
    engine::SettingsStore::openSharedSoon(path);
}

std::string RunLoop::preferenceStorePath() {
    char* folder = SDL_GetPrefPath("", kPrefFolder);
    if (folder == nullptr) {
        logError(std::string("coincascade: no folder for the settings (") + SDL_GetError() +
                 "); they are kept in memory only");
        return {};
    }
    std::string path = std::string(folder) + kStoreFile;
    SDL_free(folder);
    return path;
}

void RunLoop::openAudio(const std::string& driver) {
    engine::AudioEngine::setShared(std::make_unique<engine::SdlAudio>(driver));
}

void RunLoop::setDrawer(engine::Renderer* drawer) {
    drawer_ = drawer;
}

void RunLoop::launch() {
    // A window's renderer learns its size only when it first draws: the view takes the window's
    // drawable size from SDL itself (the launch then chooses the design height from it).
    if (window_ != nullptr) {
        refit();
    } else if (renderer_ != nullptr) {
        engine::View::shared().setFrameSize(renderer_->frameSize());
    }
    engine::Director::instance().setRenderer(drawer_ != nullptr ? drawer_ : renderer_.get());
    if (AppDelegate::instance() == nullptr) {
        AppDelegate::nativeInit();
    }
    AppDelegate::instance()->applicationDidFinishLaunching();
    launched_ = true;
    reshaped_ = false;
}

bool RunLoop::done() const {
    return quit_ || (hooks_.finished && hooks_.finished()) || engine::Director::instance().hasEnded();
}

int RunLoop::run() {
    return headless_ ? runHeadless() : runWindow();
}

int RunLoop::runHeadless() {
    while (!done()) {
        step(frameInterval());
    }
    return 0;
}

int RunLoop::runWindow() {
    engine::Director& director = engine::Director::instance();
    while (!done()) {
        SDL_Event event;
        // In the background nothing is drawn: wait for the window to come back instead of spinning.
        if (!director.isAnimating() && SDL_WaitEventTimeout(&event, 100) != 0) {
            handle(event);
        }
        while (SDL_PollEvent(&event) != 0) {
            handle(event);
        }
        runDueSteps(secondsNow());
        // Until the next step is due, sleep, waking for input. Rounded up: with less than a
        // millisecond to go a truncated wait of 0 would poll in a tight loop until the step.
        const int waitMs = static_cast<int>(std::ceil(pacer_.secondsUntilNext(secondsNow()) * 1000.0));
        if (waitMs > 0 && director.isAnimating() && !done() && SDL_WaitEventTimeout(&event, waitMs) != 0) {
            handle(event);
        }
    }
    return 0;
}

int RunLoop::runDueSteps(double now) {
    engine::Director& director = engine::Director::instance();
    if (!pacerStarted_) {
        pacer_.start(now);
        pacerStarted_ = true;
    }
    pacer_.setInterval(frameInterval());
    const int due = pacer_.stepsDue(now);
    const auto dt = static_cast<float>(pacer_.interval());
    engine::Renderer* drawer = drawer_ != nullptr ? drawer_ : renderer_.get();
    int run = 0;
    while (run < due && !done()) {
        // Only the last step of a catch-up is drawn: the frames before it would never be seen.
        const bool drawn = run + 1 == due;
        if (!drawn) {
            director.setRenderer(nullptr);
        }
        step(dt);
        if (!drawn) {
            director.setRenderer(drawer);
        }
        ++run;
    }
    return run;
}

void RunLoop::step(float dt) {
    if (hooks_.beforeStep) {
        hooks_.beforeStep();
    }
    ++steps_;
    engine::Director& director = engine::Director::instance();
    // A window dragged to a new size reports many sizes in a frame: the screen is laid out once,
    // for the last.
    if (reshaped_ && AppDelegate::instance() != nullptr) {
        reshaped_ = false;
        AppDelegate::instance()->applicationDidChangeShape();
    }
    if (director.isAnimating()) {
        sendAcceleration();
        if (hooks_.beforeFrame) {
            hooks_.beforeFrame();
        }
        director.step(dt);
        ++frames_;
        if (hooks_.afterFrame) {
            hooks_.afterFrame();
        }
    }
    if (hooks_.afterStep) {
        hooks_.afterStep(dt);
    }
    seconds_ += dt;
    // A set clock moves on with the frames, a whole second at a time, as the real one would.
    if (engine::Clock::isSet()) {
        clockCarry_ += dt;
        while (clockCarry_ >= 1.0) {
            engine::Clock::advance(1);
            clockCarry_ -= 1.0;
        }
    }
}

void RunLoop::sendAcceleration() {
    engine::Acceleration reading = reading_;
    if (hooks_.accelerometer) {
        reading = hooks_.accelerometer();
    }
    reading.timestamp = seconds_;
    engine::Director::instance().events().accelerate(reading);
}

void RunLoop::handle(const SDL_Event& event) {
    if (hooks_.event && hooks_.event(event)) {
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_APP_TERMINATING:
        flushStore();
        quit_ = true;
        break;
    case SDL_APP_LOWMEMORY:
        flushStore();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        input({Input::Kind::Background, 0, {}, true});
        // A phone may end a backgrounded app without another word.
        flushStore();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        input({Input::Kind::Background, 0, {}, false});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A phone's SDL makes mouse events of the fingers as well: the fingers come as themselves.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
            input({event.type == SDL_MOUSEBUTTONDOWN ? Input::Kind::Press : Input::Kind::Release,
                   0,
                   {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            auto held = touches_.find(0);
            if (held != touches_.end() && held->second == TouchState::Down) {
                input({Input::Kind::Move,
                       0,
                       {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
            }
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // And a desktop's SDL makes finger events of the mouse: the mouse comes as itself.
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
            fingerEvent(event.tfinger, event.type);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The phone's back key.
        if (event.key.keysym.sym == SDLK_AC_BACK && event.key.repeat == 0) {
            input({Input::Kind::Back, 0, {}, event.type == SDL_KEYDOWN});
        }
        break;
    case SDL_SENSORUPDATE:
        if (accelerometer_ != nullptr && event.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
            // SDL gives the force that holds the device up in m/s² (a phone lying flat reads +1 g
            // on z); the game's reading is the pull of gravity in g (flat: -1 g).
            reading_.x = -event.sensor.data[0] / SDL_STANDARD_GRAVITY;
            reading_.y = -event.sensor.data[1] / SDL_STANDARD_GRAVITY;
            reading_.z = -event.sensor.data[2] / SDL_STANDARD_GRAVITY;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
        renderer_->targetsReset();
        break;
    case SDL_RENDER_DEVICE_RESET:
        renderer_->deviceReset();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            refit();
            renderer_->invalidate();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            // The window system may have lost what the window showed: draw the next frame
            // whether or not it changed.
            renderer_->invalidate();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Each finger is the lowest touch id no other finger holds, for as long as it is down.
void RunLoop::fingerEvent(const SDL_TouchFingerEvent& finger, Uint32 type) {
    const engine::Size frame = engine::View::shared().frameSize();
    const engine::Vec2 at{finger.x * frame.width, finger.y * frame.height};
    auto known = fingers_.find(finger.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (known != fingers_.end()) {
            return;
        }
        int touch = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [touch](const auto& f) { return f.second == touch; })) {
            ++touch;
        }
        fingers_[finger.fingerId] = touch;
        input({Input::Kind::Press, touch, at});
        return;
    }
    if (known == fingers_.end()) {
        return;
    }
    const int touch = known->second;
    if (type == SDL_FINGERUP) {
        fingers_.erase(known);
        input({Input::Kind::Release, touch, at});
    } else {
        input({Input::Kind::Move, touch, at});
    }
}

void RunLoop::input(const Input& input) {
    if (hooks_.input && hooks_.input(input)) {
        return;
    }
    apply(input);
}

void RunLoop::apply(const Input& input) {
    engine::Events& events = engine::Director::instance().events();
    switch (input.kind) {
    case Input::Kind::Press:
        press(input.touch, input.pixels);
        break;
    case Input::Kind::Move:
        move(input.touch, input.pixels);
        break;
    case Input::Kind::Release:
        release(input.touch, input.pixels);
        break;
    case Input::Kind::Back:
        input.down ? events.keyPressed(engine::KeyCode::Back) : events.keyReleased(engine::KeyCode::Back);
        break;
    case Input::Kind::Background:
        setBackground(input.down);
        break;
    }
}

// A press the shell's layer claims belongs to the shell, and so does the rest of that touch.
void RunLoop::press(int touch, engine::Vec2 pixels) {
    if (touches_.contains(touch)) {
        return;
    }
    if (hooks_.claimPress && hooks_.claimPress(touch, pixels)) {
        touches_[touch] = TouchState::Claimed;
        return;
    }
    touches_[touch] = TouchState::Down;
    engine::Director::instance().events().touchBegan(touch, pixels);
}

void RunLoop::move(int touch, engine::Vec2 pixels) {
    auto held = touches_.find(touch);
    if (held != touches_.end() && held->second == TouchState::Down) {
        engine::Director::instance().events().touchMoved(touch, pixels);
    }
}

void RunLoop::release(int touch, engine::Vec2 pixels) {
    auto held = touches_.find(touch);
    if (held == touches_.end()) {
        return;
    }
    if (held->second == TouchState::Down) {
        engine::Director::instance().events().touchEnded(touch, pixels);
    }
    touches_.erase(held);
}

// A desktop's minimising also takes the focus away, and restoring gives it back: each move to the
// background and back is one call of the app's hook.
void RunLoop::setBackground(bool background) {
    if (background == background_) {
        return;
    }
    background_ = background;
    // The game's frames stop in the background: it hears of the touches held at its return.
    for (const auto& [touch, state] : touches_) {
        if (state == TouchState::Down) {
            engine::Director::instance().events().touchCancelled(touch, {});
        }
    }
    touches_.clear();
    fingers_.clear();
    // Back from the background, steps fall due from now on, not for the time spent away.
    pacerStarted_ = false;
    AppDelegate* app = AppDelegate::instance();
    if (background) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
    }
}

void RunLoop::refit() {
    int w = 0;
    int h = 0;
    if (window_ != nullptr) {
        SDL_Renderer* renderer = SDL_GetRenderer(window_);
        if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
            return;
        }
    } else if (renderer_ != nullptr) {
        w = static_cast<int>(renderer_->frameSize().width);
        h = static_cast<int>(renderer_->frameSize().height);
    }
    if (w <= 0 || h <= 0) {
        return;
    }
    engine::View& view = engine::View::shared();
    const engine::Size frame{static_cast<float>(w), static_cast<float>(h)};
    const engine::Size before = view.frameSize();
    view.setFrameSize(frame);
    view.setDesignResolution(view.designSize().width,
                             AppDelegate::designHeightFor(frame.width, frame.height));
    // Any new size may change the layout: the design height, and the bottom blank, which is the
    // banner's height in pixels taken into points at the new scale.
    if (launched_ && (frame.width != before.width || frame.height != before.height)) {
        reshaped_ = true;
    }
}

void RunLoop::resizeFrame(int width, int height) {
    if (window_ != nullptr) {
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    if (renderer_ != nullptr && renderer_->resizeHeadlessFrame(width, height)) {
        refit();
    }
}

void RunLoop::flushStore() {
    engine::SettingsStore::shared().flush();
}
