#pragma once

namespace engine {
class Node;
}

/// The minute idle timer of the menu-side screens (title, main menu, item and stage selection) and
/// the pause panel's tag check they share. The screen resets it on every touch, key and button,
/// and calls `checkSleep` from its once-a-second schedule; after more than a minute without input
/// the screen opens its resume panel (`InterstitialLayer` form 0, z 2020, tag 10000).
///
/// Held as a member of the screen it watches (borrowed). Main thread only.
class IdleWatch {
public:
    /// The tag (and z) of the pause, resume or exit panel on the screen below it.
    static constexpr int kPanelTag = 10000;
    static constexpr int kPanelZ = 2020;
    /// Idle seconds after which the resume panel opens (strictly more than this).
    static constexpr float kIdleLimit = 60.0f;
    /// The interval of the screen's idle check, seconds.
    static constexpr float kCheckInterval = 1.0f;

    explicit IdleWatch(engine::Node& screen) : screen_(screen) {}

    /// Input arrived: the count starts again from 0.
    void reset() { idle_ = 0.0f; }
    /// Seconds counted without input.
    float idleSeconds() const { return idle_; }

    /// One idle check of `dt` seconds. While `held` (a dialog is open) or while the screen has a
    /// panel, the count is reset to 0. Otherwise dt is added; when the count passes the limit it
    /// starts again from 0 and the answer is true: the screen opens its resume panel.
    bool checkSleep(float dt, bool held);

    /// The watched screen has its pause, resume or exit panel (a child tagged 10000).
    bool hasPanel() const { return hasPanel(screen_); }
    static bool hasPanel(const engine::Node& screen);

private:
    engine::Node& screen_;
    float idle_ = 0.0f;
};
