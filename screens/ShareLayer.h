#pragma once

#include "engine/base/Ref.h"
#include "engine/core/KeyListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/Screen.h"

namespace engine {
class ImageButton;
}

/// The share screen behind the main menu's friends button: one button hands a prepared text with
/// the game's share address to the host's share sheet, one copies the address to the clipboard,
/// and Back (or the back key) returns to the main menu. It keeps no state and saves nothing.
///
/// Main thread only.
class ShareLayer : public engine::Layer, public Screen {
public:
    /// A new scene holding one share screen (null when a picture is missing).
    [[nodiscard]] static engine::Ref<engine::Scene> sceneWithFloat(float value);
    /// A new share screen, or null when a picture is missing.
    [[nodiscard]] static engine::Ref<ShareLayer> createWithFloat(float value);

    /// Back: the main menu.
    void back_pushed(engine::ImageButton* sender);
    /// Share: the share text through the host, with no picture.
    void share_pushed(engine::ImageButton* sender);
    /// Copy: the share address to the clipboard, with the host's notice.
    void copy_pushed(engine::ImageButton* sender);

    /// The text `share_pushed` hands to the host: the invitation, the address and, on Android, the
    /// hashtag, each followed by one blank.
    static std::string shareText();
    /// Built again with the same argument.
    engine::Ref<engine::Scene> relayOut() override { return sceneWithFloat(value); }

    /// The factory's argument, kept and not used (the menu passes 0).
    float value = 0.0f;

private:
    bool initWithFloat(float value);
    void onKeyReleased(engine::KeyCode key);

    engine::Ref<engine::KeyListener> keyListener_;
};
