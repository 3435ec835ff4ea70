// The ad calls the screens between rounds share.
#include "screens/MenuAds.h"

#include "app/bridge/AdControl.h"
#include "services/Helper.h"

// The ad calls the menu-side screens share, in the order the host has always been given them.

namespace menu_ads {

void showFooterOnly() {
    AdControl::showFooterAd();
    AdControl::hideRectangleAd();
}

void enterMenu() {
    showFooterOnly();
    AdControl::retryLoadFooterAd();
    AdControl::retryLoadRewardAd();
}

void footerAgainOverRectangle() {
    if (AdControl::isRectangleAdShown()) {
        showFooterOnly();
        Helper::playMenuBGM();
    }
}

} // namespace menu_ads
