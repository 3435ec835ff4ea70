// The menu: the image button under a touch, pressed while held and run when released over it.
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"

namespace engine {

Ref<Menu> Menu::create() {
    return makeRef<Menu>();
}

Ref<Menu> Menu::create(std::initializer_list<Ref<ImageButton>> buttons) {
    Ref<Menu> menu = create();
    for (const Ref<ImageButton>& button : buttons) {
        if (button) {
            menu->addChild(button);
        }
    }
    return menu;
}

Menu::Menu() : listener_(TouchListener::create()) {
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& t) { return touchBegan(t); };
    listener_->onTouchMoved = [this](const Touch& t) { touchMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { touchEnded(t); };
    listener_->onTouchCancelled = [this](const Touch&) { unpress(); };
}

void Menu::onEnter() {
    Node::onEnter();
    // Binding again is harmless, and it brings the listener back after a clean-up dropped it.
    Director::instance().events().addListener(listener_, this);
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        unpress();
    }
}

bool Menu::isShownWithAncestors() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

ImageButton* Menu::buttonAt(Vec2 world) const {
    const auto& kids = children();
    // Drawn last is on top, so it is asked first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* button = dynamic_cast<ImageButton*>(it->get());
        if (button && button->isVisible() && button->isEnabled() && button->hitTest(world)) {
            return button;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    if (!enabled_ || pressed_ || !isShownWithAncestors()) {
        return false;
    }
    ImageButton* button = buttonAt(touch.getLocation());
    if (!button) {
        return false;
    }
    pressed_ = Ref<ImageButton>(button);
    button->setPressed(true);
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    // Disabled while the touch is held: nothing is pressed again until the next touch.
    if (!enabled_) {
        return;
    }
    ImageButton* under = buttonAt(touch.getLocation());
    if (under == pressed_.get()) {
        return;
    }
    unpress();
    if (under) {
        pressed_ = Ref<ImageButton>(under);
        under->setPressed(true);
    }
}

void Menu::touchEnded(const Touch& touch) {
    Ref<ImageButton> button = pressed_;
    unpress();
    // The button must still be this menu's, usable and under the finger when the touch lifts.
    if (button && button->parent() == this && button == Ref<ImageButton>(buttonAt(touch.getLocation()))) {
        Ref<Menu> keepAlive(this);
        button->activate();
    }
}

void Menu::unpress() {
    if (pressed_) {
        pressed_->setPressed(false);
        pressed_.reset();
    }
}

} // namespace engine
