// The privacy consent dialog of the startup screen: an invisible box over the dialog's panel with
// the request text and two underlined links, the policy page and "Disagree". The links answer from
// the moment the dialog is added, while its own button waits for the panel to grow.
#include "screens/DefaultLayer.h"

#include "app/bridge/AppPlatform.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/ModalLayer.h"
#include "screens/ScreenBuild.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

namespace {

constexpr engine::Size kBox{512.0f, 412.0f};
constexpr engine::Color3 kLinkBlue{0, 0, 255};
constexpr float kLinkHeight = 50.0f;
constexpr float kLinkY = 100.0f;
// "square_16x16.png" stretched by its middle 8 x 8.
constexpr engine::Rect kSquareCentre{4.0f, 4.0f, 8.0f, 8.0f};

// An underlined blue text on an invisible button as wide as the text, its bottom centre at `at`.
engine::Ref<engine::ImageButton> link(const char* text, engine::Vec2 at,
                                      engine::ImageButton::Callback action) {
    engine::Ref<engine::Label> label = screenLabel(text, 24.0f, kLinkBlue, {0.5f, 0.5f}, {0.0f, 0.0f});
    label->enableUnderline();
    const engine::Size size{label->getContentSize().width, kLinkHeight};
    engine::Ref<engine::ImageButton> button =
        screenbuild::nineSliceButton("square_16x16.png", kSquareCentre, size);
    if (!button) {
        return {};
    }
    button->normalImage()->setOpacity(0);
    button->setAnchorPoint({0.5f, 0.0f});
    button->setPosition(at);
    button->setCallback(std::move(action));
    label->setPosition(size.width / 2.0f, size.height / 2.0f);
    button->addChild(label, 1);
    return button;
}

} // namespace

engine::Ref<ModalLayer> DefaultLayer::makeConsentDialog() {
    engine::Ref<ModalLayer> dialog = ModalLayer::create(
        kKindConsent, LocalizedString("consent_to_privacy_policy", "プライバシーポリシーへの同意確認"), "",
        {LocalizedString("Agree", "同意する")});
    if (!dialog) {
        return {};
    }

    // An invisible box that only places its children. (Our engine passes a node's opacity down to
    // its children, so a fill at opacity 0 would hide the text and links as well.)
    engine::Ref<engine::Node> box = engine::Node::create();
    box->setContentSize(kBox);
    box->setAnchorPoint({0.5f, 1.0f});
    engine::Ref<engine::Menu> links = engine::Menu::create();
    links->setPosition(0.0f, 0.0f);
    engine::Ref<engine::ImageButton> policy =
        link(LocalizedString("privacy_policy", "プライバシーポリシー"), {20.0f + 0.25f * kBox.width, kLinkY},
             [this](engine::ImageButton* sender) { policyCallback(sender); });
    engine::Ref<engine::ImageButton> disagree =
        link(LocalizedString("Disagree", "同意しない"), {0.75f * kBox.width, kLinkY},
             [this](engine::ImageButton* sender) { policyDisagreeCallback(sender); });
    if (!policy || !disagree) {
        return {};
    }
    links->addChild(policy);
    links->addChild(disagree);
    box->addChild(links, 1);

    box->addChild(screenbuild::wrappedLabel(
                      LocalizedString("read_and_consent_to_policy", "ポリシーを読んで同意してね"), 26.0f,
                      screenbuild::kBlack, kBox.width - 40.0f, engine::TextHAlignment::Left, {0.5f, 1.0f},
                      {kBox.width / 2.0f, kBox.height - 80.0f}),
                  1);

    engine::Sprite* panel = dialog->getPanel();
    const engine::Size panelSize = panel->getContentSize();
    box->setPosition(panelSize.width / 2.0f, panelSize.height);
    panel->addChild(box, 1);
    return dialog;
}

void DefaultLayer::policyCallback(engine::ImageButton*) {
    Helper::playButton();
    AppPlatform::toWebsite(Helper::getPrivacyPolicyURL().c_str());
}

void DefaultLayer::policyDisagreeCallback(engine::ImageButton*) {
    Helper::playButton();
    // The consent dialog goes at once, with no closing animation; the step stays at the consent.
    modal_.dismissNow();
    showDialog(kKindConsentRequired);
}
