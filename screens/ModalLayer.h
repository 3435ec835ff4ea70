#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchListener.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine {
class ColorLayer;
class ImageButton;
class Sprite;
} // namespace engine

/// A question or notice over the screen: the whole visible area dimmed, and a panel holding a
/// title, a message and one to a few buttons. The dialog only draws and records which button was
/// pressed; its owner (see `ModalOwner`) adds it, animates the panel's scale, polls `getSelected()`
/// every frame and acts on the choice.
///
/// While it is in the running scene the dialog claims and swallows every touch that its own
/// buttons do not take, so nothing beneath it hears a touch. It has no key handling: owners ignore
/// their back key while it stands. Main thread only.
class ModalLayer : public engine::Layer {
public:
    /// A dialog of the owner's `kind` (stored only; owners tell their dialogs apart by it) with its
    /// texts already localised and one button per label, indexed from 0 left to right. Null when the
    /// panel's pictures are missing.
    [[nodiscard]] static engine::Ref<ModalLayer> create(int kind, const char* title, const char* text,
                                                        std::vector<std::string> labels);

    /// Builds the dialog; false only when a picture is missing.
    virtual bool initWithArgs(int kind, const char* title, const char* text,
                              const std::vector<std::string>& labels);
    /// A button's action: records the sender's tag (its index) while the buttons are live; ignored
    /// otherwise (the touch is swallowed all the same).
    virtual void button_pushed(engine::Node* sender);

    /// The pressed button's index, or -1 while none.
    int getSelected() const { return selected_; }
    /// Owners set -1 once they have handled a choice.
    void setSelected(int index) { selected_ = index; }
    int getKind() const { return kind_; }
    /// Buttons record presses only while this is set (the owner sets it when the panel has grown).
    bool isButtonsLive() const { return buttonsLive_; }
    void setButtonsLive(bool live) { buttonsLive_ = live; }

    /// The panel ("modal_back.png", 512 x 420): texts and buttons are its children, and the owner
    /// animates its scale. Borrowed; lives as long as the dialog.
    engine::Sprite* getPanel() const { return panel_; }
    engine::ColorLayer* getDimLayer() const { return dim_; }
    /// The labels given at creation.
    const std::vector<std::string>& buttonLabels() const { return labels_; }
    /// The i-th button, or null. Borrowed.
    engine::ImageButton* button(int index) const;

    /// Lays the dialog out again for the view's present size (its screen was laid out again with
    /// the dialog open): the dim over the whole area, the panel in its middle.
    void relayOut();

    /// Where the i-th of `count` buttons sits on the panel: x = (2i + 1) / (2 count) x 512, y = 50.
    static double buttonX(int index, int count);

    static constexpr int kDimAlpha = 150;
    static constexpr float kTitleSize = 26.0f;
    static constexpr float kTextSize = 26.0f;
    static constexpr float kButtonTextSize = 24.0f;
    static constexpr float kPanelWidth = 512.0f;
    static constexpr float kTextBoxWidth = 472.0f;
    static constexpr float kTextBoxHeight = 230.0f;
    static constexpr float kButtonY = 50.0f;

protected:
    /// Answers true for every touch: the dialog takes them all.
    virtual bool onTouchBegan(const engine::Touch& touch);

private:
    int selected_ = -1;
    int kind_ = 0;
    engine::ColorLayer* dim_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    bool buttonsLive_ = false;
    std::vector<std::string> labels_;
    std::vector<engine::ImageButton*> buttons_;
    engine::Ref<engine::TouchListener> listener_;
};
