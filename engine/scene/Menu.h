#pragma once

#include "engine/core/TouchListener.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Node.h"

#include <initializer_list>

namespace engine {

/// A node holding image buttons (its children; other children are drawn but never touched).
/// Position (0, 0) and anchor (0, 0), so buttons are placed in the menu's parent space.
///
/// While running it listens for touches: it claims a touch only when it lands on a visible,
/// enabled button of its own while the menu and every ancestor are visible, and then swallows
/// it. The button under the held touch shows its pressed look (moving off releases it, moving
/// onto another button presses that one); lifting the touch over a button runs its callback.
class Menu : public Node {
public:
    [[nodiscard]] static Ref<Menu> create();
    [[nodiscard]] static Ref<Menu> create(std::initializer_list<Ref<ImageButton>> buttons);

    Menu();

    /// A disabled menu claims no touches (its buttons keep their own enabled state).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// The button a held touch presses now, or null. Borrowed.
    ImageButton* pressedButton() const { return pressed_.get(); }

    /// The topmost visible, enabled button of this menu under `world` (scene points), or null.
    ImageButton* buttonAt(Vec2 world) const;
    /// True when this menu and all its ancestors are visible.
    bool isShownWithAncestors() const;

    void onEnter() override;

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void unpress();

    Ref<TouchListener> listener_;
    Ref<ImageButton> pressed_;
    bool enabled_ = true;
};

} // namespace engine
