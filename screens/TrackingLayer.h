#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/Screen.h"

namespace engine {
class ImageButton;
class Node;
} // namespace engine

/// The tracking permission screen: why the game asks to track the player for advertising, and the
/// buttons to grant it, to decline, and (from the startup, after its first visit) never to be asked
/// again at startup. Reached from the startup screen (origin -1) on a platform with a
/// tracking-permission system, and from the main menu (origin 1); on Android neither happens.
/// Every button leaves the screen: to the title from the startup, otherwise to the main menu.
///
/// Main thread only.
class TrackingLayer : public engine::Layer, public Screen {
public:
    /// The buttons' tags.
    enum Tag { kTagPermit = 0, kTagNotPermit = 1, kTagDontShowAgain = 2 };
    /// The origin of the startup screen.
    static constexpr int kFromStartup = -1;
    /// The origin of the main menu.
    static constexpr int kFromMenu = 1;

    /// A new scene holding one tracking screen of `origin` (null when a picture is missing).
    [[nodiscard]] static engine::Ref<engine::Scene> sceneWithInt(int origin);
    /// The screen as the main menu opens it (origin 1).
    [[nodiscard]] static engine::Ref<engine::Scene> scene() { return sceneWithInt(kFromMenu); }
    /// A new tracking screen, or null when a picture is missing.
    [[nodiscard]] static engine::Ref<TrackingLayer> createWithInt(int origin);

    /// Every button's action; the sender's tag tells which. Only the first press counts.
    void menuCallback(engine::Node* sender);

    /// The button tagged `tag`, or null. Borrowed.
    engine::ImageButton* button(int tag) const;
    /// Built again with the same origin and buttons, until a button has been pressed.
    engine::Ref<engine::Scene> relayOut() override;

    /// -1 when opened by the startup screen, otherwise the value given (1 from the menu).
    int origin = kFromMenu;
    /// Set by the first button press; later presses are ignored.
    bool handled = false;

private:
    bool initWithInt(int origin);
    /// The buttons from `top` down, 20 apart; false when a picture is missing.
    bool buildButtons(float w, float top, int count);

    engine::Node* menu_ = nullptr;
    // How many buttons it shows (0 until built): the first request from the startup offers two.
    int buttonCount_ = 0;
};
