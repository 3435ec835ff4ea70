#include "app/bridge/AppPlatform.h"

#include "app/bridge/HostCall.h"
#include "engine/core/Device.h"

#include <cstdint>

// Each operation is one call of the host's static method of the same name. The descriptors are the
// host's method signatures and must match its declarations exactly, or the look-up misses.

namespace {

constexpr const char* kVoid = "()V";
constexpr const char* kText = "()Ljava/lang/String;";
constexpr const char* kTakesText = "(Ljava/lang/String;)V";
constexpr const char* kTakesTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

} // namespace

void AppPlatform::sendScore(int mode, int score) {
    HostCall::run("sendScore", "(II)V", {std::int32_t{mode}, std::int32_t{score}});
}

void AppPlatform::showLeaderBoard() {
    HostCall::run("showLeaderBoard", kVoid);
}

const char* AppPlatform::getOsVersionStr() {
    return HostCall::answerText("getOsVersionStr", kText);
}

const char* AppPlatform::getAppVersion() {
    return HostCall::answerText("getAppVersion", kText);
}

const char* AppPlatform::getDeviceName() {
    return HostCall::answerText("getDeviceName", kText);
}

const char* AppPlatform::getUserCountry() {
    return HostCall::answerText("getUserCountry", kText);
}

float AppPlatform::getFooterAdHeight() {
    return HostCall::answerFloat("getFooterAdHeight", "()F");
}

void AppPlatform::toWebsite(const char* url) {
    HostCall::run("toWebsite", kTakesText, {HostCall::text(url)});
}

void AppPlatform::toApp(const char* packageId) {
    HostCall::run("toApp", kTakesText, {HostCall::text(packageId)});
}

bool AppPlatform::isAlreadyInstalled(const char* packageId) {
    return HostCall::answerBool("isAlreadyInstalled", "(Ljava/lang/String;)Z", {HostCall::text(packageId)});
}

void AppPlatform::scheduleLocalNotification(const char* text, float delaySeconds, bool flag, int number,
                                            int id) {
    HostCall::run("scheduleLocalNotification", "(Ljava/lang/String;FZII)V",
                  {HostCall::text(text), delaySeconds, flag, std::int32_t{number}, std::int32_t{id}});
}

void AppPlatform::unscheduleAllLocalNotification() {
    HostCall::run("unscheduleAllLocalNotification", kVoid);
}

void AppPlatform::composeMail(const char* to, const char* subject, const char* body) {
    HostCall::run("composeMail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                  {HostCall::text(to), HostCall::text(subject), HostCall::text(body)});
}

void AppPlatform::copyText(const char* text, const char* notice) {
    HostCall::run("copyText", kTakesTwoTexts, {HostCall::text(text), HostCall::text(notice)});
}

void AppPlatform::commonShare(const char* text, const char* imagePath) {
    HostCall::run("commonShare", kTakesTwoTexts, {HostCall::text(text), HostCall::text(imagePath)});
}

void AppPlatform::exitApp() {
    HostCall::run("exitApp", kVoid);
}

bool AppPlatform::isIdfaAvailable() {
    return engine::Device::isAndroid() || HostCall::answerBool("isIdfaAvailable", "()Z");
}

bool AppPlatform::isATTStatusNotDetermined() {
    return !engine::Device::isAndroid() && HostCall::answerBool("isATTStatusNotDetermined", "()Z");
}

void AppPlatform::showATTDialog() {
    if (!engine::Device::isAndroid()) {
        HostCall::run("showATTDialog", kVoid);
    }
}

void AppPlatform::goATTSetting() {
    if (!engine::Device::isAndroid()) {
        HostCall::run("goATTSetting", kVoid);
    }
}
