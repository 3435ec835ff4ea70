// The settings rows (mode 5): the music and sound switches, the review and privacy policy links
// (with the moment of consent) and the bug report by mail.
#include "screens/ScrollLayer.h"

#include "app/bridge/AppPlatform.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/MenuLayer.h"
#include "screens/MenuParts.h"
#include "screens/Navigation.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr engine::Color3 kMarkerTint{247, 171, 166};
constexpr float kOnX = 301.0f;
constexpr float kOffX = 489.0f;
constexpr float kSwitchStep = 188.0f;

// "consent_date:YYYY-MM-DD hh:mm:ss" in local time.
std::string consentDateText(std::int64_t seconds) {
    const std::tm local = engine::Clock::localTime(seconds);
    char text[128];
    std::snprintf(text, sizeof text, "%s:%04d-%02d-%02d %02d:%02d:%02d",
                  LocalizedString("consent_date", "同意日時"), local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// A host text that may be missing, as the empty text.
const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

void ScrollLayer::buildSettings() {
    contentHeight = 835.0f;
    engine::Ref<engine::Menu> buttons = engine::Menu::create();
    buttons->setPosition(0.0f, 0.0f);
    settingsButtons_ = buttons.get();
    addChild(buttons, 1);

    const auto rowY = [](int i) { return 740.0f - 140.0f * static_cast<float>(i); };
    addSwitchRow(rowY(0), LocalizedString("BGM", "音楽"), LocalizedString("MusicBy", "音楽提供"),
                 Helper::checkMuteMe(), true);
    addSwitchRow(rowY(1), LocalizedString("SE", "効果音"), "", Helper::checkMuteSe(), false);
    addButtonRow(rowY(2), LocalizedString("WriteReview", "レビューする"), &ScrollLayer::toReview, false);
    addButtonRow(rowY(3), LocalizedString("privacy_policy", "プライバシーポリシー"),
                 &ScrollLayer::showPrivacyPolicy, true);
    addButtonRow(rowY(4), LocalizedString("bug_report", "不具合報告"), &ScrollLayer::sendBugReport, false);
}

void ScrollLayer::addSwitchRow(float y, const char* name, const char* lineAbove, bool muted, bool music) {
    const float w = visibleSize.width;
    const float m = muted ? 1.0f : 0.0f;
    engine::Ref<engine::Sprite> back = menu_parts::picture("button_select.png", {0.5f, 0.5f}, {w / 2.0f, y});
    const float backH = back->getContentSize().height;
    addChild(back, 0);
    addChild(screenLabel(name, 26.0f, menu_parts::kBlack, {0.5f, 0.5f}, {150.0f, y}), 2);
    addChild(screenLabel("ON", 26.0f, menu_parts::kBlack, {0.5f, 0.5f}, {kOnX, y}), 2);
    addChild(screenLabel("OFF", 26.0f, menu_parts::kBlack, {0.5f, 0.5f}, {kOffX, y}), 2);

    engine::Ref<engine::Sprite> marker =
        menu_parts::picture("setting_button.png", {0.5f, 0.5f}, {kOnX + kSwitchStep * m, y});
    marker->setColor(kMarkerTint);
    addChild(marker, 1);

    engine::Ref<engine::ImageButton> button = menu_parts::button(
        "setting_button.png", {kOffX - kSwitchStep * m, y},
        [this, music](engine::ImageButton* sender) { music ? meButton(sender) : seButton(sender); });
    button->setTag(muted ? 1 : 0);
    settingsButtons_->addChild(button);

    addChild(screenLabel(lineAbove, 24.0f, menu_parts::kBlack, {0.5f, 0.0f}, {w / 2.0f, y + backH / 2.0f}),
             2);
}

void ScrollLayer::addButtonRow(float y, const char* text, void (ScrollLayer::*action)(engine::Node*),
                               bool consent) {
    engine::Ref<engine::ImageButton> button =
        menu_parts::button("button_select.png", {visibleSize.width / 2.0f, y},
                           [this, action](engine::ImageButton* sender) { (this->*action)(sender); });
    const engine::Size size = button->getContentSize();
    const bool showConsent = consent && Helper::getConsentTime() > 0;
    engine::Ref<engine::Label> name =
        screenLabel(text, 32.0f, menu_parts::kBlack, {0.5f, 0.5f},
                    {size.width / 2.0f, size.height * (showConsent ? 0.7f : 0.5f)});
    fitOnButton(*name, size);
    button->addChild(name, 1);
    if (showConsent) {
        // The consent moment is a long line low on the button: it shrinks to stay off the
        // rounded ends.
        engine::Ref<engine::Label> when =
            screenLabel(consentDateText(Helper::getConsentTime()), 30.0f, menu_parts::kBlack, {0.5f, 0.5f},
                        {size.width / 2.0f, size.height * 0.3f});
        fitOnButton(*when, size);
        button->addChild(when, 1);
    }
    settingsButtons_->addChild(button);
}

void ScrollLayer::meButton(engine::Node* sender) {
    Helper::playButton();
    Helper::setMuteMe(sender->getTag() != 1);
    if (Helper::checkMuteMe()) {
        Helper::stopBGM();
    } else {
        Helper::playMenuBGM();
    }
    reopenScreen();
}

void ScrollLayer::seButton(engine::Node* sender) {
    Helper::setMuteSe(sender->getTag() != 1);
    if (!Helper::checkMuteSe()) {
        Helper::playButton();
    }
    reopenScreen();
}

void ScrollLayer::reopenScreen() {
    // A fresh screen draws the switches in their new places.
    engine::Director::instance().replaceScene(navigation().menu({.mode = mode}), kSceneFadeSeconds);
}

void ScrollLayer::toReview(engine::Node* /*sender*/) {
    Helper::playButton();
    AppPlatform::toStore(Helper::getAppStoreId().c_str());
}

void ScrollLayer::showPrivacyPolicy(engine::Node* /*sender*/) {
    Helper::playButton();
    AppPlatform::toWebsite(Helper::getPrivacyPolicyURL().c_str());
}

void ScrollLayer::sendBugReport(engine::Node* /*sender*/) {
    Helper::playButton();
    // The system it really runs on: a report from a desktop player is not a phone's.
    const std::string platform = engine::Device::systemName();
    const std::string subject = std::string(LocalizedString("app_name", "アプリ名")) + " - " + platform +
                                " - " + LocalizedString("bug_report", "不具合報告");
    const std::string version = orEmpty(AppPlatform::getAppVersion());
    const std::string os = orEmpty(AppPlatform::getOsVersionStr());
    const std::string device = orEmpty(AppPlatform::getDeviceName());
    const std::string body = std::string(LocalizedString("write_bug_here", "ここに不具合記入")) +
                             "\n\n----------\nApp ver: " + version + "\nOS ver: " + os +
                             "\nDevice: " + device;
    AppPlatform::composeMail(Helper::getMailAddress().c_str(), subject.c_str(), body.c_str());
}
