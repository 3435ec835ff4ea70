#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <optional>
#include <vector>

namespace engine {
class ImageButton;
class Menu;
class Sprite;
} // namespace engine

/// The scrolling list between the menu's header and footer: the main menu's play rows (mode 0),
/// the other-games cards (mode 4) or the settings rows (mode 5). It scrolls under the finger with
/// inertia or by its scroll bar, highlights a pressed row and reports the chosen row's tag through
/// the selected index, which the menu reads and clears.
///
/// The work is split by topic: ScrollLayer.cpp holds the creation, the positions and the inertia
/// scroll; ScrollLayerRows.cpp builds the play rows and the other-games cards,
/// ScrollLayerSettings.cpp the settings rows; ScrollLayerTouch.cpp takes the finger and the scroll
/// bar.
///
/// Positions: the layer's y is the bottom edge of its content. It rests at `restingPosition` (the
/// top of the content under the header) and may rise to `highestPosition` (the bottom of the
/// content on the footer). Velocities are points per frame. Main thread only.
class ScrollLayer : public engine::Layer {
public:
    /// A new list for `mode` (the second argument is kept, not used).
    [[nodiscard]] static engine::Ref<ScrollLayer> createWithInt(int mode, int unused);
    /// A list in a scene of its own.
    [[nodiscard]] static engine::Ref<engine::Scene> sceneWithInt(int mode, int unused);
    bool initWithInt(int mode, int unused);

    int getSelectedIndex() const { return selectedIndex; }
    void setSelectedIndex(int index) { selectedIndex = index; }
    float getScrollRatio() const { return scrollRatio; }
    /// Recomputes the ratio from the current position: 1 at rest, 0 at the highest position.
    void setScrollRatio();
    /// Moves the list to `position` when it is scrollable; recomputes the ratio in any case.
    void setSelfPosition(engine::Vec2 position);
    /// Moves the list to match a scroll-bar touch at height `y` (design points).
    void setSelfPositionWithScrollbar(float y);
    /// One inertia step (every frame while inertia is on).
    void smoothScroll(float dt);
    /// Adds the frame's seconds to both touch timers (every frame while a touch is down).
    void addTime(float dt);
    /// The desktop's mouse wheel turned by `notches` (positive: away from the user) over `at`: the
    /// list moves by kWheelStep points a notch, within its ends. False (not taken) outside the band
    /// between footer and header, while a finger holds the list, under a dialog or panel of the
    /// menu, or when there is nothing to scroll.
    bool scrollByWheel(engine::Vec2 at, float notches);
    /// Puts the pointing arrow with its left edge at `x`, centred on height `y`.
    void addArrow(float x, float y);

    // Settings rows (mode 5).
    void meButton(engine::Node* sender);
    void seButton(engine::Node* sender);
    void toReview(engine::Node* sender);
    void showPrivacyPolicy(engine::Node* sender);
    void sendBugReport(engine::Node* sender);

    /// The arrow's back-and-forth movement.
    void update(float dt) override;

    /// Which first-play prompt is due: 0 the puzzle was never played, else 1 the action stage was
    /// never played, else -1. The list points its arrow at that row; the menu opens its prompt.
    static int firstPlayPrompt();
    /// Shows the labels of an other-games card for its app's state: "Install" (tag 1) and the new
    /// badge (tag 4) while not installed, "GetCoins" (tag 2) until played, then "Play" (tag 3).
    static void showCardState(engine::Node* card, bool installed, bool played);
    /// The same for the list's card `index` (an other-games list's row); nothing when there is
    /// no such row.
    void showCardState(int index, bool installed, bool played);

    static constexpr int kArrowTag = 1000;
    static constexpr int kInstallTag = 1;
    static constexpr int kGetCoinsTag = 2;
    static constexpr int kPlayTag = 3;
    static constexpr int kNewTag = 4;
    static constexpr float kDragThreshold = 20.0f;
    static constexpr float kWheelStep = 70.0f;

    int arrowStep = -1;
    int arrowPeriod = 50;
    int mode = 0;
    int secondArgument = 0;
    std::optional<engine::Touch> trackedTouch;
    float scrollRatio = 0.0f;
    bool scrollable = false;
    engine::Size visibleSize;
    float headerHeight = 0.0f;
    float footerHeight = 0.0f;
    float scrollBarZoneWidth = 50.0f;
    float contentHeight = 0.0f;
    engine::Vec2 lastPoint;
    engine::Vec2 previousPoint;
    engine::Vec2 startPoint;
    bool touchingList = false;
    bool draggingScrollBar = false;
    bool draggingList = false;
    float timeSinceLastMove = 0.0f;
    float timeSinceTouch = 0.0f;
    int phase = 0;
    float velocity = 0.0f;
    float highestPosition = 0.0f;
    float restingPosition = 0.0f;
    bool inertiaOn = false;
    int pressedRow = -1;
    int selectedIndex = -1;

    /// The list's own elements, read-only: a test or the menu looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the list moves them.
    struct Widgets {
        /// The rows (cards, settings rows) in the order they were added.
        std::vector<const engine::Sprite*> rows;
    };
    Widgets widgets() const;

private:
    // The list's own elements (see Widgets); all are owned by the layer's subtree.
    std::vector<engine::Sprite*> rows;

    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    void stopInertia();
    void unpressRow();

    void buildPlayRows();
    void buildCards();
    void buildSettings();
    engine::Sprite* addRow(const char* picture, engine::Vec2 position, int tag);
    void addBadge(engine::Sprite* row, int count);
    void addSwitchRow(float y, const char* name, const char* lineAbove, bool muted, bool music);
    void addButtonRow(float y, const char* text, void (ScrollLayer::*action)(engine::Node*), bool consent);
    /// Replaces the running scene with this list's menu screen, freshly built.
    void reopenScreen();

    engine::Menu* settingsButtons_ = nullptr;
};
