#pragma once

/// Advertising on the host activity. Each operation is one call of the host's static method of the
/// same name; a missing method does nothing (or answers false).
class AdControl {
public:
    static void doAtFirst();
    static void getRemoteConfig();
    static void setConsent();
    static void showFooterAd();
    static void hideFooterAd();
    static void retryLoadFooterAd();
    static void loadRectangleAd();
    static void showRectangleAd();
    static void hideRectangleAd();
    static bool isRectangleAdShown();
    static void showInterstitialAd();
    static void showRewardAd();
    static bool canShowRewardAd();
    static void retryLoadRewardAd();
    static bool existPopupAd();
};
