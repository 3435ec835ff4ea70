#include "screens/Screen.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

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
