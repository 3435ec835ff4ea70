#include "app/bridge/AdControl.h"

#include "app/bridge/HostCall.h"

// Each operation is one call of the host's static method of the same name: "()V" for the requests,
// "()Z" for the questions (false when the host lacks the method).

namespace {

constexpr const char* kVoid = "()V";
constexpr const char* kBool = "()Z";

} // namespace

void AdControl::doAtFirst() {
    HostCall::run("doAtFirst", kVoid);
}

void AdControl::getRemoteConfig() {
    HostCall::run("getRemoteConfig", kVoid);
}

void AdControl::setConsent() {
    HostCall::run("setConsent", kVoid);
}

void AdControl::showFooterAd() {
    HostCall::run("showFooterAd", kVoid);
}

void AdControl::hideFooterAd() {
    HostCall::run("hideFooterAd", kVoid);
}

void AdControl::retryLoadFooterAd() {
    HostCall::run("retryLoadFooterAd", kVoid);
}

void AdControl::loadRectangleAd() {
    HostCall::run("loadRectangleAd", kVoid);
}

void AdControl::showRectangleAd() {
    HostCall::run("showRectangleAd", kVoid);
}

void AdControl::hideRectangleAd() {
    HostCall::run("hideRectangleAd", kVoid);
}

bool AdControl::isRectangleAdShown() {
    return HostCall::answerBool("isRectangleAdShown", kBool);
}

void AdControl::showInterstitialAd() {
    HostCall::run("showInterstitialAd", kVoid);
}

void AdControl::showRewardAd() {
    HostCall::run("showRewardAd", kVoid);
}

bool AdControl::canShowRewardAd() {
    return HostCall::answerBool("canShowRewardAd", kBool);
}

void AdControl::retryLoadRewardAd() {
    HostCall::run("retryLoadRewardAd", kVoid);
}

bool AdControl::existPopupAd() {
    return HostCall::answerBool("existPopupAd", kBool);
}
