#pragma once

#include <array>
#include <string_view>

/// One static method of the host activity: its name and its JNI descriptor, which must match the
/// host's declaration exactly or the look-up misses.
struct HostMethod {
    std::string_view name;
    std::string_view descriptor;
};

/// Every host method the game calls, once: `AdControl` and `AppPlatform` call through these, the
/// desktop host answers exactly these, and the tests check both against them.
struct HostMethods {
    static constexpr std::string_view kVoid = "()V";
    static constexpr std::string_view kBool = "()Z";
    static constexpr std::string_view kText = "()Ljava/lang/String;";
    static constexpr std::string_view kTakesText = "(Ljava/lang/String;)V";
    static constexpr std::string_view kTakesTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

    // AdControl
    static constexpr HostMethod doAtFirst{"doAtFirst", kVoid};
    static constexpr HostMethod getRemoteConfig{"getRemoteConfig", kVoid};
    static constexpr HostMethod setConsent{"setConsent", kVoid};
    static constexpr HostMethod showFooterAd{"showFooterAd", kVoid};
    static constexpr HostMethod hideFooterAd{"hideFooterAd", kVoid};
    static constexpr HostMethod retryLoadFooterAd{"retryLoadFooterAd", kVoid};
    static constexpr HostMethod loadRectangleAd{"loadRectangleAd", kVoid};
    static constexpr HostMethod showRectangleAd{"showRectangleAd", kVoid};
    static constexpr HostMethod hideRectangleAd{"hideRectangleAd", kVoid};
    static constexpr HostMethod isRectangleAdShown{"isRectangleAdShown", kBool};
    static constexpr HostMethod showInterstitialAd{"showInterstitialAd", kVoid};
    static constexpr HostMethod showRewardAd{"showRewardAd", kVoid};
    static constexpr HostMethod canShowRewardAd{"canShowRewardAd", kBool};
    static constexpr HostMethod retryLoadRewardAd{"retryLoadRewardAd", kVoid};
    static constexpr HostMethod existPopupAd{"existPopupAd", kBool};
    // AppPlatform
    static constexpr HostMethod sendScore{"sendScore", "(II)V"};
    static constexpr HostMethod showLeaderBoard{"showLeaderBoard", kVoid};
    static constexpr HostMethod getOsVersionStr{"getOsVersionStr", kText};
    static constexpr HostMethod getAppVersion{"getAppVersion", kText};
    static constexpr HostMethod getDeviceName{"getDeviceName", kText};
    static constexpr HostMethod getUserCountry{"getUserCountry", kText};
    static constexpr HostMethod getFooterAdHeight{"getFooterAdHeight", "()F"};
    static constexpr HostMethod toWebsite{"toWebsite", kTakesText};
    static constexpr HostMethod toApp{"toApp", kTakesText};
    static constexpr HostMethod isAlreadyInstalled{"isAlreadyInstalled", "(Ljava/lang/String;)Z"};
    static constexpr HostMethod scheduleLocalNotification{"scheduleLocalNotification",
                                                          "(Ljava/lang/String;FZII)V"};
    static constexpr HostMethod unscheduleAllLocalNotification{"unscheduleAllLocalNotification", kVoid};
    static constexpr HostMethod composeMail{"composeMail",
                                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
    static constexpr HostMethod copyText{"copyText", kTakesTwoTexts};
    static constexpr HostMethod commonShare{"commonShare", kTakesTwoTexts};
    static constexpr HostMethod exitApp{"exitApp", kVoid};
    static constexpr HostMethod isIdfaAvailable{"isIdfaAvailable", kBool};
    static constexpr HostMethod isATTStatusNotDetermined{"isATTStatusNotDetermined", kBool};
    static constexpr HostMethod showATTDialog{"showATTDialog", kVoid};
    static constexpr HostMethod goATTSetting{"goATTSetting", kVoid};

    /// All of the above, in this order.
    static constexpr std::array all{
        doAtFirst,
        getRemoteConfig,
        setConsent,
        showFooterAd,
        hideFooterAd,
        retryLoadFooterAd,
        loadRectangleAd,
        showRectangleAd,
        hideRectangleAd,
        isRectangleAdShown,
        showInterstitialAd,
        showRewardAd,
        canShowRewardAd,
        retryLoadRewardAd,
        existPopupAd,
        sendScore,
        showLeaderBoard,
        getOsVersionStr,
        getAppVersion,
        getDeviceName,
        getUserCountry,
        getFooterAdHeight,
        toWebsite,
        toApp,
        isAlreadyInstalled,
        scheduleLocalNotification,
        unscheduleAllLocalNotification,
        composeMail,
        copyText,
        commonShare,
        exitApp,
        isIdfaAvailable,
        isATTStatusNotDetermined,
        showATTDialog,
        goATTSetting,
    };
};
