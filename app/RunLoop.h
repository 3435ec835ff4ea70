#pragma once

#include "app/AppDelegate.h"
#include "engine/base/Vec2.h"
#include "engine/core/AccelerationListener.h"
#include "engine/core/FramePacer.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class Renderer;
class SdlRenderer;
} // namespace engine

/// The application's run loop, the same on a phone and on the desktop: it makes the window and
/// its renderer, opens the audio and the settings store, sets the game data's folder, launches the
/// application object, turns SDL's events into the game's input (the mouse and SDL's fingers as
/// touches, the back key, the accelerometer, the app's lifecycle) and steps and draws frames with
/// the frame pacer.
///
/// A phone calls `start()` and `run()` from `SDL_main`. The desktop player calls the pieces of
/// `start()` itself, in its own order, and puts its command line, scripted input, recording and
/// headless mode around the loop through `hooks()`.
///
/// Headless (`Display::headless`) there is no window: SDL's offscreen driver draws into a frame
/// that can be read back, and every step is exactly one frame interval. Main thread only.
class RunLoop {
public:
    /// The window the loop opens.
    struct Display {
        /// No window: an offscreen frame of `size` pixels (default 540 x 960).
        bool headless = false;
        /// The frame (window) size in pixels, a window's made smaller (its shape kept) until it fits
        /// nine tenths of the screen; unset: a window as large as the screen, as a phone's.
        std::optional<std::pair<int, int>> size;
        /// A window that fills the screen.
        bool fullscreen = false;
        /// A window keeps each frame for reading back (a headless frame always is).
        bool keepFrame = false;
        /// Headless: called once the display's libraries are loaded, before the renderer is made.
        std::function<void()> driverLoaded;
        /// Added to the line that says no display can be opened (how else to run).
        std::string noDisplayHint;
        /// A window made for GL with these surface attributes (a phone's); unset: the window as
        /// SDL's renderer makes it.
        std::optional<AppDelegate::ContextAttributes> context;
    };

    /// One live input as the loop hands it to the game. Touches are in frame pixels.
    struct Input {
        enum class Kind { Press, Move, Release, Back, Background };
        Kind kind = Kind::Press;
        /// Press, Move, Release: the touch's id (the mouse is touch 0).
        int touch = 0;
        engine::Vec2 pixels;
        /// Back: pressed or released; Background: into it (true) or back.
        bool down = true;
    };

    /// What a shell puts around the loop. Every hook may be left empty.
    struct Hooks {
        /// Each SDL event first; true when the shell has taken it (the loop then ignores it).
        std::function<bool(const SDL_Event&)> event;
        /// Each live input the loop makes from an event, before the game has it; true when the
        /// shell has taken it (it may hand it on itself through `apply`).
        std::function<bool(const Input&)> input;
        /// A touch's press at these pixels; true when the shell's own layer over the game claims it
        /// (the rest of that touch then never reaches the game).
        std::function<bool(int touch, engine::Vec2 pixels)> claimPress;
        /// At the start of every step (in the background too), before the step is counted.
        std::function<void()> beforeStep;
        /// The accelerometer's reading for this frame, in place of the device's sensor.
        std::function<engine::Acceleration()> accelerometer;
        /// Just before and just after the game steps a frame (not in the background).
        std::function<void()> beforeFrame;
        std::function<void()> afterFrame;
        /// At the end of every step, with its length in seconds.
        std::function<void(float dt)> afterStep;
        /// True when the shell has seen enough (the loop stops before the next step).
        std::function<bool()> finished;
    };

    RunLoop();
    /// Ends the application object and every engine service, then the window and SDL.
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Hooks& hooks() { return hooks_; }

    /// A phone's start: the game data at `dataFolder` (a folder or an archive), the native
    /// initialisation, a window as large as the screen with the surface the application object
    /// asks for, drawn with OpenGL ES 2 where SDL has it, the settings store at SDL's preference
    /// path, the device's audio, then the launch. False, after a line in the log, when there is
    /// nothing to show the game on.
    bool start(const std::string& dataFolder);

    // The pieces of `start()`, for a shell that starts the loop its own way.
    /// Reads the game data from `folderOrArchive` (a folder, or a zip such as a phone's app
    /// package); false, after a line in the log, when it cannot be mounted.
    static bool setDataFolder(const std::string& folderOrArchive);
    /// Opens the window (or the offscreen frame) and its renderer. False, after one line in the log.
    bool openDisplay(const Display& display);
    /// The settings store at `path`, opened on a worker while the first screen is made.
    static void openStore(const std::string& path);
    /// The settings store's file in SDL's preference path (on a phone the app's internal files
    /// folder); empty, after a line in the log, when SDL has none.
    static std::string preferenceStorePath();
    /// The audio engine on SDL's audio driver `driver` ("" the device's own, "dummy" silent).
    static void openAudio(const std::string& driver);
    /// What the game draws through, in place of the renderer (a shell's layer over the game that
    /// hands on to `renderer()`); null: the renderer itself.
    void setDrawer(engine::Renderer* drawer);
    /// Fits the view to the display, then the application object's native initialisation (unless
    /// done already) and launch.
    void launch();

    /// Runs until the game, the window or the shell ends it; the process status.
    int run();
    /// One SDL event.
    void handle(const SDL_Event& event);
    /// A live input: through the shell's hook, then to the game.
    void input(const Input& input);
    /// An input straight to the game.
    void apply(const Input& input);
    /// One step of `dt` seconds (a frame, unless the app is in the background).
    void step(float dt);
    /// One pass of a window's loop at `now` (seconds on a monotonic clock): the steps due by then
    /// at the frame interval, drawing only the last. Returns the steps run.
    int runDueSteps(double now);
    /// The view follows the window's drawable size (headless: the frame's); the design height is
    /// chosen again from it. After launch, a frame of another size has the running screen laid out
    /// again for it (`AppDelegate::applicationDidChangeShape`) at the start of the next step, once
    /// however many resizes came before it.
    void refit();
    /// The frame becomes `width` x `height` pixels: a window is resized (the view follows when the
    /// window system reports the new size), a headless frame at once.
    void resizeFrame(int width, int height);
    /// Ends the loop before its next step.
    void quit() { quit_ = true; }
    bool done() const;

    /// Steps run (also in the background) and frames the game stepped.
    int steps() const { return steps_; }
    int frames() const { return frames_; }
    /// Seconds stepped.
    double seconds() const { return seconds_; }
    bool inBackground() const { return background_; }
    /// The window (null headless) and the renderer (null before `openDisplay`). Borrowed.
    SDL_Window* window() const { return window_; }
    engine::SdlRenderer* renderer() const { return renderer_.get(); }

private:
    enum class TouchState { Down, Claimed };
    bool openWindow(const Display& display);
    void press(int touch, engine::Vec2 pixels);
    void move(int touch, engine::Vec2 pixels);
    void release(int touch, engine::Vec2 pixels);
    void setBackground(bool background);
    void fingerEvent(const SDL_TouchFingerEvent& finger, Uint32 type);
    void openAccelerometer();
    void sendAcceleration();
    static void flushStore();
    int runHeadless();
    int runWindow();

    Hooks hooks_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Renderer* drawer_ = nullptr;
    bool headless_ = false;
    std::map<int, TouchState> touches_;
    // SDL's finger ids to the game's touch ids (the lowest free one).
    std::map<SDL_FingerID, int> fingers_;
    SDL_Sensor* accelerometer_ = nullptr;
    // The phone lying flat until the sensor says otherwise.
    engine::Acceleration reading_{0.0, 0.0, -1.0, 0.0};
    int steps_ = 0;
    int frames_ = 0;
    double seconds_ = 0.0;
    double clockCarry_ = 0.0;
    bool background_ = false;
    engine::FramePacer pacer_{1.0 / 60.0};
    bool pacerStarted_ = false;
    bool quit_ = false;
    bool launched_ = false;
    // The frame changed size since the running screen was laid out.
    bool reshaped_ = false;
};
