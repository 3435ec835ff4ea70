#pragma once

/// What the shell and the pause panel may ask of the screen on view, without looking the screen up
/// by name and reaching into its fields. A screen layer derives from it next to the engine's layer:
/// `class TitleLayer : public engine::Layer, public Screen`. Every call is made on the main thread.
class Screen {
public:
    virtual ~Screen() = default;

    /// The app came back from the background. Default: nothing.
    virtual void enterForeground() {}
    /// The pause panel's "resume": the round shows its pause button again and runs on. Default: nothing.
    virtual void resumeFromPause() {}
    /// The pause panel's "To_Course_Select", just before the main menu replaces the scene: the round
    /// settles what it keeps (the action round banks its coins so far; the puzzle keeps nothing).
    /// Default: nothing.
    virtual void leaveFromPause() {}
    /// Opens the round's pause panel as its pause corner does, when the corner would answer now
    /// (the round running, no panel over it). True when the panel opened. Default: false, for a
    /// screen that is not a round.
    virtual bool pauseRound() { return false; }
};

/// Seconds of a change of scene's fade through black: every screen's hand-over to the next one.
inline constexpr float kSceneFadeSeconds = 0.3f;

/// The screen layer of the scene the director shows (the incoming one during a fade): its first
/// child that is a `Screen`, or null when there is none. Borrowed; valid while that scene runs.
Screen* runningScreen();
