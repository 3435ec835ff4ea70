#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>

/// The application object: one per process, kept in a process-wide holder. The host loop (the
/// desktop player, or the phone's platform layer) calls the hooks below on the main thread: the
/// native initialisation first, then launch once, then background / foreground any number of
/// times. It holds no state of its own; destroying it shuts the audio engine down.
class AppDelegate {
public:
    /// The application object in the process-wide holder, or null before `nativeInit`. Borrowed.
    static AppDelegate* instance();
    /// Native initialisation: writes one debug line under the tag "main" and stores a new
    /// application object in the holder (the previous one, if any, is destroyed first).
    static void nativeInit();
    /// Destroys the object in the holder (at exit, and between tests).
    static void destroyInstance();

    /// The rendering surface the view asks for (bits per channel, multisampling samples).
    struct ContextAttributes {
        int red, green, blue, alpha, depth, stencil, samples;
    };
    ContextAttributes contextAttributes() const;

    /// Launch: sets up the view (statistics off, 1/60 s frame interval, 640 points wide with the
    /// design height chosen from the frame's shape, show-all), runs the first scene and cancels
    /// pending reminders. Reads the frame size from `engine::View::shared()`, which the host loop
    /// sets before calling. Always succeeds.
    bool applicationDidFinishLaunching();
    /// The app lost the foreground: stops the frame loop, stops or pauses the music by screen and
    /// schedules the three reminders afresh.
    void applicationDidEnterBackground();
    /// The app came back: restarts the frame loop, cancels the reminders, lets the running screen
    /// react and asks the host for the remote configuration.
    void applicationWillEnterForeground();

    /// The view changed shape after launch (the host loop has fitted it to the new frame and chosen
    /// the design height again): the running screen is laid out again as one opened at this shape
    /// is, rebuilt in place where it gives itself built again.
    void applicationDidChangeShape();

    /// Shuts the audio engine down.
    ~AppDelegate();

    /// The design height (points, for a 640-point width) for a device frame in pixels.
    static float designHeightFor(float frameWidth, float frameHeight);

    /// The scene launch runs first: the startup screen, unless the desktop player opens another
    /// screen from its command line. An empty factory restores the default.
    static void setFirstScene(std::function<engine::Ref<engine::Scene>()> factory);

private:
    AppDelegate() = default;
    friend struct std::default_delete<AppDelegate>;
};
