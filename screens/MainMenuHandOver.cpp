#include "screens/MainMenuHandOver.h"

#include "app/bridge/AdControl.h"
#include "engine/core/Director.h"
#include "screens/MenuLayer.h"
#include "screens/Screen.h"
#include "services/Helper.h"

bool replaceWithMainMenu() {
    engine::Ref<engine::Scene> menu = MenuLayer::sceneWithInt(0, 0, 0, 0, 0);
    // A menu that cannot be built is counted by the director, which keeps this screen: the
    // player then tells what is missing.
    engine::Director::instance().replaceScene(menu, kSceneFadeSeconds);
    return menu != nullptr;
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
