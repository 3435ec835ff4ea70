// The minute idle timer of the menu-side screens and the pause panel's tag check.
#include "screens/IdleWatch.h"

#include "engine/scene/Node.h"

bool IdleWatch::hasPanel(const engine::Node& screen) {
    return screen.getChildByTag(kPanelTag) != nullptr;
}

bool IdleWatch::checkSleep(float dt, bool held) {
    if (held || hasPanel()) {
        idle_ = 0.0f;
        return false;
    }
    idle_ += dt;
    if (idle_ > kIdleLimit) {
        idle_ = 0.0f;
        return true;
    }
    return false;
}
