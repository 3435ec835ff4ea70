/*
 * Supplies the list of host operations with sample arguments, and the checks for what callers get
 * when no host method can answer. A row ties a static call to the method name, descriptor and
 * arguments the host must receive, plus the same call written out as text. The fallback check
 * first tests the getters one by one and then runs the whole list, so a new row is covered by it
 * without further work.
 */
#include "HostOperations.h"

#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>

// Builds a new list on each call, so a caller may change or keep its copy. Name, descriptor,
// arguments and written form of a row describe the same call and must be changed together.
std::vector<HostOperation> everyHostOperation() {
    // Wraps a text as a host argument. It needs a real string, since building one from a null
    // pointer is undefined; a null argument is written HostText{} instead.
    const auto text = [](const char* s) { return HostArg{HostText{s}}; };
    // The written form of a call without arguments: none("exitApp") gives "exitApp()".
    const auto none = [](const char* name) { return std::string(name) + "()"; };
    // In the written form arguments are separated by a comma without a space, texts are quoted and
    // a null text is a bare null. The samples exercise this: -123456 keeps its sign, and 259200.5
    // is exact in a float, so it is written without rounding. In "(Ljava/lang/String;FZII)V" the
    // letters after the text stand for float, bool and two ints, which is the order of 259200.5f,
    // true, 1 and 3.
    return {
        {"doAtFirst", "()V", [] { AdControl::doAtFirst(); }, {}, none("doAtFirst")},
        {"getRemoteConfig", "()V", [] { AdControl::getRemoteConfig(); }, {}, none("getRemoteConfig")},
        {"setConsent", "()V", [] { AdControl::setConsent(); }, {}, none("setConsent")},
        {"showFooterAd", "()V", [] { AdControl::showFooterAd(); }, {}, none("showFooterAd")},
        {"hideFooterAd", "()V", [] { AdControl::hideFooterAd(); }, {}, none("hideFooterAd")},
        {"retryLoadFooterAd", "()V", [] { AdControl::retryLoadFooterAd(); }, {}, none("retryLoadFooterAd")},
        {"loadRectangleAd", "()V", [] { AdControl::loadRectangleAd(); }, {}, none("loadRectangleAd")},
        {"showRectangleAd", "()V", [] { AdControl::showRectangleAd(); }, {}, none("showRectangleAd")},
        {"hideRectangleAd", "()V", [] { AdControl::hideRectangleAd(); }, {}, none("hideRectangleAd")},
        {"isRectangleAdShown",
         "()Z",
         [] { AdControl::isRectangleAdShown(); },
         {},
         none("isRectangleAdShown")},
        {"showInterstitialAd",
         "()V",
         [] { AdControl::showInterstitialAd(); },
         {},
         none("showInterstitialAd")},
        {"showRewardAd", "()V", [] { AdControl::showRewardAd(); }, {}, none("showRewardAd")},
        {"canShowRewardAd", "()Z", [] { AdControl::canShowRewardAd(); }, {}, none("canShowRewardAd")},
        {"retryLoadRewardAd", "()V", [] { AdControl::retryLoadRewardAd(); }, {}, none("retryLoadRewardAd")},
        {"existPopupAd", "()Z", [] { AdControl::existPopupAd(); }, {}, none("existPopupAd")},
        {"sendScore",
         "(II)V",
         [] { AppPlatform::sendScore(2, -123456); },
         {std::int32_t{2}, std::int32_t{-123456}},
         "sendScore(2,-123456)"},
        {"showLeaderBoard", "()V", [] { AppPlatform::showLeaderBoard(); }, {}, none("showLeaderBoard")},
        {"getOsVersionStr",
         "()Ljava/lang/String;",
         [] { AppPlatform::getOsVersionStr(); },
         {},
         none("getOsVersionStr")},
        {"getAppVersion",
         "()Ljava/lang/String;",
         [] { AppPlatform::getAppVersion(); },
         {},
         none("getAppVersion")},
        {"getDeviceName",
         "()Ljava/lang/String;",
         [] { AppPlatform::getDeviceName(); },
         {},
         none("getDeviceName")},
        {"getUserCountry",
         "()Ljava/lang/String;",
         [] { AppPlatform::getUserCountry(); },
         {},
         none("getUserCountry")},
        {"getFooterAdHeight", "()F", [] { AppPlatform::getFooterAdHeight(); }, {}, none("getFooterAdHeight")},
        {"toWebsite",
         "(Ljava/lang/String;)V",
         [] { AppPlatform::toWebsite("https://a.example/x?y=1"); },
         {text("https://a.example/x?y=1")},
         R"(toWebsite("https://a.example/x?y=1"))"},
        {"toApp",
         "(Ljava/lang/String;)V",
         [] { AppPlatform::toApp("com.example.other"); },
         {text("com.example.other")},
         R"(toApp("com.example.other"))"},
        {"isAlreadyInstalled",
         "(Ljava/lang/String;)Z",
         [] { AppPlatform::isAlreadyInstalled("com.example.b"); },
         {text("com.example.b")},
         R"(isAlreadyInstalled("com.example.b"))"},
        {"scheduleLocalNotification",
         "(Ljava/lang/String;FZII)V",
         [] { AppPlatform::scheduleLocalNotification("again", 259200.5f, true, 1, 3); },
         {text("again"), 259200.5f, true, std::int32_t{1}, std::int32_t{3}},
         R"(scheduleLocalNotification("again",259200.5,true,1,3))"},
        {"unscheduleAllLocalNotification",
         "()V",
         [] { AppPlatform::unscheduleAllLocalNotification(); },
         {},
         none("unscheduleAllLocalNotification")},
        {"composeMail",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [] { AppPlatform::composeMail("to@example.com", "subject", "body"); },
         {text("to@example.com"), text("subject"), text("body")},
         R"(composeMail("to@example.com","subject","body"))"},
        {"copyText",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { AppPlatform::copyText("text", "notice"); },
         {text("text"), text("notice")},
         R"(copyText("text","notice"))"},
        // Both callers share with no image: the text must still go.
        {"commonShare",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { AppPlatform::commonShare("share", nullptr); },
         {text("share"), HostText{}},
         R"(commonShare("share",null))"},
        {"exitApp", "()V", [] { AppPlatform::exitApp(); }, {}, none("exitApp")},
    };
}

// The caller must first have removed the current host or made it lack its methods; with a host
// that answers, these checks would fail. The expectations are not fatal, so one wrong fallback
// does not hide the others.
void expectEveryFallback() {
    EXPECT_FALSE(AdControl::isRectangleAdShown());
    EXPECT_FALSE(AdControl::canShowRewardAd());
    EXPECT_FALSE(AdControl::existPopupAd());
    EXPECT_FALSE(AppPlatform::isAlreadyInstalled("com.example.b"));
    // Zero means no room is taken by a footer ad, and the comparison is exact because the fallback
    // is not computed.
    EXPECT_EQ(AppPlatform::getFooterAdHeight(), 0.0f);
    // The text fallback is a null pointer and not an empty string, so a caller that builds a
    // std::string from it must test it first.
    EXPECT_EQ(AppPlatform::getOsVersionStr(), nullptr);
    EXPECT_EQ(AppPlatform::getAppVersion(), nullptr);
    EXPECT_EQ(AppPlatform::getDeviceName(), nullptr);
    EXPECT_EQ(AppPlatform::getUserCountry(), nullptr);
    // Repeats the getters with their results dropped and adds the void operations, for which
    // returning normally is all that can be checked.
    for (const HostOperation& op : everyHostOperation()) {
        op.call();
    }
}
