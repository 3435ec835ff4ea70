// The platform calls to the host activity, one host method each, with their fallbacks.
#include "app/bridge/AppPlatform.h"

#include "app/bridge/HostCall.h"
#include "engine/core/Device.h"

#include <cstdint>

// Each operation is one call of the host's static method of the same name, with the descriptor of
// HostMethods (the host's signature, matched exactly).

void AppPlatform::sendScore(int mode, int score) {
    HostCall::run(HostMethods::sendScore, {std::int32_t{mode}, std::int32_t{score}});
}

void AppPlatform::showLeaderBoard() {
    HostCall::run(HostMethods::showLeaderBoard);
}

const char* AppPlatform::getOsVersionStr() {
    return HostCall::answerText(HostMethods::getOsVersionStr);
}

const char* AppPlatform::getAppVersion() {
    return HostCall::answerText(HostMethods::getAppVersion);
}

const char* AppPlatform::getDeviceName() {
    return HostCall::answerText(HostMethods::getDeviceName);
}

const char* AppPlatform::getUserCountry() {
    return HostCall::answerText(HostMethods::getUserCountry);
}

float AppPlatform::getFooterAdHeight() {
    return HostCall::answerFloat(HostMethods::getFooterAdHeight);
}

void AppPlatform::toWebsite(const char* url) {
    HostCall::run(HostMethods::toWebsite, {HostCall::text(url)});
}

void AppPlatform::toApp(const char* packageId) {
    HostCall::run(HostMethods::toApp, {HostCall::text(packageId)});
}

bool AppPlatform::isAlreadyInstalled(const char* packageId) {
    return HostCall::answerBool(HostMethods::isAlreadyInstalled, {HostCall::text(packageId)});
}

void AppPlatform::scheduleLocalNotification(const char* text, float delaySeconds, bool flag, int number,
                                            int id) {
    HostCall::run(HostMethods::scheduleLocalNotification,
                  {HostCall::text(text), delaySeconds, flag, std::int32_t{number}, std::int32_t{id}});
}

void AppPlatform::unscheduleAllLocalNotification() {
    HostCall::run(HostMethods::unscheduleAllLocalNotification);
}

void AppPlatform::composeMail(const char* to, const char* subject, const char* body) {
    HostCall::run(HostMethods::composeMail,
                  {HostCall::text(to), HostCall::text(subject), HostCall::text(body)});
}

void AppPlatform::copyText(const char* text, const char* notice) {
    HostCall::run(HostMethods::copyText, {HostCall::text(text), HostCall::text(notice)});
}

void AppPlatform::commonShare(const char* text, const char* imagePath) {
    HostCall::run(HostMethods::commonShare, {HostCall::text(text), HostCall::text(imagePath)});
}

void AppPlatform::exitApp() {
    HostCall::run(HostMethods::exitApp);
}

bool AppPlatform::isIdfaAvailable() {
    return engine::Device::isAndroid() || HostCall::answerBool(HostMethods::isIdfaAvailable);
}

bool AppPlatform::isATTStatusNotDetermined() {
    return !engine::Device::isAndroid() && HostCall::answerBool(HostMethods::isATTStatusNotDetermined);
}

void AppPlatform::showATTDialog() {
    if (!engine::Device::isAndroid()) {
        HostCall::run(HostMethods::showATTDialog);
    }
}

void AppPlatform::goATTSetting() {
    if (!engine::Device::isAndroid()) {
        HostCall::run(HostMethods::goATTSetting);
    }
}
