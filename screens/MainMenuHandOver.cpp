#include "screens/MainMenuHandOver.h"

#include "app/bridge/AdControl.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "screens/MenuLayer.h"
#include "services/Helper.h"

namespace {

constexpr float kFadeSeconds = 0.3f;

} // namespace

bool replaceWithMainMenu() {
    engine::Ref<engine::Scene> menu = MenuLayer::sceneWithInt(0, 0, 0, 0, 0);
    if (!menu) {
        engine::Log::write(engine::Log::Level::Error,
                           "coincascade: the main menu could not be built; staying on this screen");
        return false;
    }
    engine::Director::instance().replaceScene(menu, kFadeSeconds);
    return true;
}

bool leaveResultForMainMenu() {
    AdControl::hideRectangleAd();
    AdControl::showFooterAd();
    if (Helper::canShowInterstitialAdByTime()) {
        AdControl::showInterstitialAd();
    }
    AdControl::loadRectangleAd();
    Helper::playButton();
    return replaceWithMainMenu();
}
