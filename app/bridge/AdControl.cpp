// The advertising calls to the host activity, one host method each.
#include "app/bridge/AdControl.h"

#include "app/bridge/HostCall.h"

// Each operation is one call of the host's static method of the same name, with the descriptor of
// HostMethods; a question is false when the host lacks the method.

void AdControl::doAtFirst() {
    HostCall::run(HostMethods::doAtFirst);
}

void AdControl::getRemoteConfig() {
    HostCall::run(HostMethods::getRemoteConfig);
}

void AdControl::setConsent() {
    HostCall::run(HostMethods::setConsent);
}

void AdControl::showFooterAd() {
    HostCall::run(HostMethods::showFooterAd);
}

void AdControl::hideFooterAd() {
    HostCall::run(HostMethods::hideFooterAd);
}

void AdControl::retryLoadFooterAd() {
    HostCall::run(HostMethods::retryLoadFooterAd);
}

void AdControl::loadRectangleAd() {
    HostCall::run(HostMethods::loadRectangleAd);
}

void AdControl::showRectangleAd() {
    HostCall::run(HostMethods::showRectangleAd);
}

void AdControl::hideRectangleAd() {
    HostCall::run(HostMethods::hideRectangleAd);
}

bool AdControl::isRectangleAdShown() {
    return HostCall::answerBool(HostMethods::isRectangleAdShown);
}

void AdControl::showInterstitialAd() {
    HostCall::run(HostMethods::showInterstitialAd);
}

void AdControl::showRewardAd() {
    HostCall::run(HostMethods::showRewardAd);
}

bool AdControl::canShowRewardAd() {
    return HostCall::answerBool(HostMethods::canShowRewardAd);
}

void AdControl::retryLoadRewardAd() {
    HostCall::run(HostMethods::retryLoadRewardAd);
}

bool AdControl::existPopupAd() {
    return HostCall::answerBool(HostMethods::existPopupAd);
}
