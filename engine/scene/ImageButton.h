#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string_view>

namespace engine {

/// A button of pictures: a normal look, a pressed look shown while a touch is held on it, and a
/// disabled look. Its content size is the normal look's size, anchor (0.5, 0.5). A `Menu` it
/// belongs to feeds it touches; the callback runs when a touch is released over it.
///
/// The looks are nodes of any kind (sprites, nine-slice pictures) that the button draws at its
/// origin; they are not children, so the button's children (a label on it) draw over them.
class ImageButton : public Node {
public:
    using Callback = std::function<void(ImageButton*)>;
    enum class Look { Normal, Pressed, Disabled };

    /// A button of the picture `normalFile`. The pressed look is `pressedFile`, or, when that is
    /// empty or the same file, the normal picture tinted (100, 100, 100); the disabled look is the
    /// normal picture tinted (150, 150, 150). Null when a picture is missing.
    [[nodiscard]] static Ref<ImageButton> create(std::string_view normalFile,
                                                 std::string_view pressedFile = {}, Callback callback = {});
    /// The same from frames of `SpriteFrameCache`.
    [[nodiscard]] static Ref<ImageButton> createWithSpriteFrameNames(std::string_view normalFrame,
                                                                     std::string_view pressedFrame = {},
                                                                     Callback callback = {});
    /// A button of ready looks (shared). A null `disabled` shows the normal look when disabled.
    /// Null when `normal` or `pressed` is null.
    [[nodiscard]] static Ref<ImageButton> createWithNodes(Ref<Node> normal, Ref<Node> pressed,
                                                          Ref<Node> disabled = nullptr,
                                                          Callback callback = {});

    ImageButton(Ref<Node> normal, Ref<Node> pressed, Ref<Node> disabled);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// A disabled button shows its disabled look and no menu lets a touch press it.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// The pressed look on or off (the menu sets it while a touch is held on the button).
    void setPressed(bool pressed) { pressed_ = pressed; }
    bool isPressed() const { return pressed_; }
    Look currentLook() const;
    /// The look node shown now. Borrowed.
    Node* currentLookNode() const;
    Node* normalImage() const { return normal_.get(); }
    Node* pressedImage() const { return pressedLook_.get(); }
    Node* disabledImage() const { return disabled_.get(); }

    /// True when `world` (scene space, points) lies on the button's content rectangle, edges
    /// included.
    bool hitTest(Vec2 world) const;
    /// Runs the callback (the button stays alive during the call even if the callback removes it).
    void activate();

    void draw(DrawList& list, const Affine& nodeToWorld, float opacity) override;

private:
    Ref<Node> normal_;
    Ref<Node> pressedLook_;
    Ref<Node> disabled_;
    Callback callback_;
    bool enabled_ = true;
    bool pressed_ = false;
};

} // namespace engine
