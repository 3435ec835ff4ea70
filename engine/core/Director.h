#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Events.h"
#include "engine/core/Scheduler.h"
#include "engine/render/DrawList.h"

#include <cstdint>

namespace engine {

class Renderer;
class Scene;
class View;

/// Runs the shown scene, one frame step at a time, and owns the scheduler and the input dispatch.
///
/// One frame step (`step(dt)`): the work other threads handed over (`GameThread`) runs, queued
/// input is dispatched, the scheduler runs actions and schedules
/// with dt, the scene fade advances, the shown scene is drawn into the frame's draw list and handed to
/// the renderer if one is set, and the frame scratch is cleared.
///
/// Scene fade (`replaceScene(scene, seconds)`): the new scene enters at once (it runs and is
/// `runningScene()` from the call on) while the old one keeps running until the fade ends. Drawing
/// shows the old scene under black growing from clear to opaque during the first half, then the new
/// scene under black shrinking back to clear. Input is blocked from the call on until the fade ends:
/// the old scene hears nothing more and nobody hears anything during the fade. The fade advances by
/// each step's dt (including the step in which it was asked for) and ends on the step where its
/// elapsed time reaches the duration (within kTimeTolerance): the old scene exits and is released
/// there, and input flows again from the next step on. A fade of 0 s ends in the step it was asked in.
///
/// Main thread only.
class Director {
public:
    static Director& instance();

    /// Shows `scene` as the first scene (or replaces the shown one at once).
    void runWithScene(Ref<Scene> scene);
    /// Replaces the shown scene with `scene`, fading through black over `fadeSeconds` (see above).
    /// A fade already under way is finished first.
    void replaceScene(Ref<Scene> scene, float fadeSeconds = 0.0f);
    /// How many scenes were asked for that could not be built: a null scene given to
    /// `runWithScene` or `replaceScene` (a screen's factory gives null when its data is missing
    /// or broken) leaves the shown scene as it is and counts here, so the host loop can show
    /// what is wrong instead of the last picture or a black screen.
    std::uint32_t failedScenes() const { return failedScenes_; }
    /// The shown scene (the incoming one during a fade), or null. Borrowed.
    Scene* runningScene() const { return running_.get(); }
    /// The scene fading out, or null.
    Scene* outgoingScene() const { return outgoing_.get(); }
    bool isTransitioning() const { return outgoing_ != nullptr; }
    /// How dark the fade makes the shown scene now, 0..255 as the opacity of black drawn over it
    /// (0: not at all).
    std::uint8_t fadeBlackOpacity() const;

    /// With show-all the visible area is the design area (from the view).
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    View& view() const;

    /// The renderer each step hands its draw list to (borrowed; null: none, e.g. in tests).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    /// One frame step with `dt` seconds.
    void step(float dt);
    /// The host loop skips steps while the animation is stopped (the app is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    /// What the last step drew.
    const DrawList& drawList() const { return drawList_; }
    /// Steps run since the start (or the last reset).
    std::uint64_t totalFrames() const { return frames_; }
    /// The dt of the step under way, or of the last one.
    float frameDelta() const { return dt_; }

    Scheduler& scheduler() { return scheduler_; }
    Events& events() { return events_; }

    /// Asks the host loop to quit: drops the scenes, schedules and listeners; `hasEnded()` turns true.
    void end();
    bool hasEnded() const { return ended_; }
    /// A fresh start for tests: drops the scenes (they exit), every schedule, action and listener,
    /// queued input, the tasks posted to the game's thread, the draw list and the frame count;
    /// animation on, renderer kept.
    void reset();

    /// False once the director has been destroyed at exit (nodes that die later skip their clean-up).
    static bool alive();

private:
    Director();
    ~Director();
    void finishFade();
    void dropScenes();
    void drawFrame();

    Scheduler scheduler_;
    Events events_;
    DrawList drawList_;
    Ref<Scene> running_;
    Ref<Scene> outgoing_;
    Renderer* renderer_ = nullptr;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float dt_ = 0.0f;
    std::uint64_t frames_ = 0;
    std::uint32_t failedScenes_ = 0;
    bool animating_ = true;
    bool ended_ = false;
};

} // namespace engine
