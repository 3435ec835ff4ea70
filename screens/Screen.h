#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <span>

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
    /// The view changed shape under the screen (a window resized, fullscreen switched): the design
    /// height and the bottom blank are now the new shape's, and the screen is to be laid out as
    /// one opened at this shape is. A screen that holds only its arguments and what the player
    /// chose on it gives itself built again with them (the caller shows it at once in its place);
    /// one holding play or a result it has already banked moves its own nodes and gives null.
    /// Default: null, nothing moved.
    virtual engine::Ref<engine::Scene> relayOut() { return {}; }
};

/// Seconds of a change of scene's fade through black: every screen's hand-over to the next one.
inline constexpr float kSceneFadeSeconds = 0.3f;

/// The screen layer of the scene the director shows (the incoming one during a fade): its first
/// child that is a `Screen`, or null when there is none. Borrowed; valid while that scene runs.
Screen* runningScreen();

/// `rebuilt`, a screen's scene built again by `relayOut`, with the panel (resume, exit or pause)
/// that `screen` shows added to its screen as `screen` had it; null stays null.
engine::Ref<engine::Scene> withPanelOf(const engine::Node& screen, engine::Ref<engine::Scene> rebuilt);

/// The panel (resume, exit or pause) on `screen`, if any, made again in its place for the view's
/// new shape, and its open dialogs laid out again: for a screen that re-lays its own nodes.
void relayPanel(engine::Node& screen);

/// The whole re-layout of a screen that stands on the bottom edge but for one picture hung from
/// the top (`top`) and one fill reaching up to it (`fill`), as the result screens do: `laidFor`
/// (the size the screen was laid out for) becomes the view's; its panel and dialog follow.
void relayFromTop(engine::Node& screen, engine::Size& laidFor, engine::Node* top, engine::Node* fill);

/// The part of a screen's re-layout that follows the top edge as it moves by `rise` points:
/// `fromTop` moves with it and `fills` (reaching up to it) grow by as much.
void followTop(std::span<engine::Node* const> fromTop, std::span<engine::Node* const> fills, float rise);
