// The running screen, and the relayout helpers a screen uses when the window changes shape.
#include "screens/Screen.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "screens/InterstitialLayer.h"
#include "screens/ModalLayer.h"

Screen* runningScreen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // A screen's scene holds the screen's layer; anything else in it (a scene of the desktop
    // player's own, say) is passed over.
    for (const engine::Ref<engine::Node>& child : scene->children()) {
        if (auto* screen = dynamic_cast<Screen*>(child.get())) {
            return screen;
        }
    }
    return nullptr;
}

engine::Ref<engine::Scene> withPanelOf(const engine::Node& screen, engine::Ref<engine::Scene> rebuilt) {
    const auto* panel = dynamic_cast<const InterstitialLayer*>(screen.getChildByTag(InterstitialLayer::kTag));
    if (!rebuilt || panel == nullptr) {
        return rebuilt;
    }
    for (const engine::Ref<engine::Node>& child : rebuilt->children()) {
        if (dynamic_cast<Screen*>(child.get()) != nullptr) {
            InterstitialLayer::addTo(*child, panel->getForm());
            break;
        }
    }
    return rebuilt;
}

void relayPanel(engine::Node& screen) {
    for (const engine::Ref<engine::Node>& child : screen.children()) {
        if (auto* dialog = dynamic_cast<ModalLayer*>(child.get())) {
            dialog->relayOut();
        }
    }
    auto* panel = dynamic_cast<InterstitialLayer*>(screen.getChildByTag(InterstitialLayer::kTag));
    if (panel == nullptr) {
        return;
    }
    const int form = panel->getForm();
    screen.removeChild(panel);
    InterstitialLayer::addTo(screen, form);
}

void followTop(std::span<engine::Node* const> fromTop, std::span<engine::Node* const> fills, float rise) {
    for (engine::Node* node : fromTop) {
        if (node != nullptr) {
            node->setPositionY(node->getPositionY() + rise);
        }
    }
    for (engine::Node* node : fills) {
        if (node != nullptr) {
            const engine::Size size = node->getContentSize();
            node->setContentSize({size.width, size.height + rise});
        }
    }
}

void relayFromTop(engine::Node& screen, engine::Size& laidFor, engine::Node* top, engine::Node* fill) {
    const engine::Size now = engine::Director::instance().visibleSize();
    engine::Node* const tops[] = {top};
    engine::Node* const fills[] = {fill};
    followTop(tops, fills, now.height - laidFor.height);
    laidFor = now;
    relayPanel(screen);
}
