// The hand-over to the plain main menu under the scene fade.
#include "screens/MainMenuHandOver.h"

#include "app/bridge/AdControl.h"
#include "engine/core/Director.h"
#include "screens/Navigation.h"
#include "screens/Screen.h"
#include "services/Helper.h"

bool replaceWithMainMenu() {
    engine::Ref<engine::Scene> menu = navigation().menu(MenuPlace{});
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
