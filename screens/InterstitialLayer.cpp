// The full-screen panel in its forms: resume, exit and pause, their buttons and the touches they swallow.
#include "screens/InterstitialLayer.h"

#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/MainMenuHandOver.h"
#include "screens/Palette.h"
#include "screens/Screen.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <string>

namespace {

using palette::kBlack;
using palette::kWhite;
// A button's text wraps this far inside the button, so a long translation takes two lines instead
// of running off it.
constexpr float kButtonTextInset = 8.0f;

// A button of `file` calling `action`, its text centred on it in black.
engine::Ref<engine::ImageButton> textButton(const char* file, const char* text, float size, int tag,
                                            engine::ImageButton::Callback action) {
    engine::Ref<engine::ImageButton> button = engine::ImageButton::create(file, {}, std::move(action));
    if (!button) {
        return {};
    }
    button->setTag(tag);
    const engine::Size box = button->getContentSize();
    engine::Ref<engine::Label> label = engine::Label::createWithSystemFont(
        text, Helper::getFontToUse(), size, {}, engine::TextHAlignment::Center);
    label->setMaxLineWidth(box.width - kButtonTextInset);
    label->setColor(kBlack);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(box.width / 2.0f, box.height / 2.0f);
    button->addChild(label);
    return button;
}

} // namespace

engine::Ref<InterstitialLayer> InterstitialLayer::create(int form) {
    engine::Ref<InterstitialLayer> panel = engine::makeRef<InterstitialLayer>();
    if (!panel->initWithArgs(form)) {
        return {};
    }
    return panel;
}

InterstitialLayer* InterstitialLayer::addTo(engine::Node& screen, int form) {
    if (screen.getChildByTag(kTag) != nullptr) {
        return nullptr;
    }
    engine::Ref<InterstitialLayer> panel = create(form);
    if (!panel) {
        return nullptr;
    }
    InterstitialLayer* raw = panel.get();
    screen.addChild(panel, kZ, kTag);
    return raw;
}

bool InterstitialLayer::initWithArgs(int form) {
    form_ = form;
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    engine::Director::instance().events().addListener(listener_, this);

    const engine::Size visible = engine::Director::instance().visibleSize();
    const float d = Helper::getDownBlank();
    const bool built = form >= Pause ? buildPause(visible.width, d) : buildResumeOrExit(visible.width, d);
    if (!built) {
        return false;
    }

    AdControl::showRectangleAd();
    AdControl::hideFooterAd();
    Helper::stopBGM();
    return true;
}

bool InterstitialLayer::buildPause(float w, float d) {
    const engine::Size visible = engine::Director::instance().visibleSize();
    engine::Ref<engine::ColorLayer> back =
        engine::ColorLayer::create({0, 0, 0, 255}, visible.width, visible.height);
    back->setPosition(0.0f, 0.0f);
    addChild(back, 0);

    engine::Ref<engine::Label> title = engine::Label::createWithSystemFont(
        "PAUSE", Helper::getFontToUse(), 28.0f, {}, engine::TextHAlignment::Center);
    title->setColor(kWhite);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(w / 2.0f, d + 283.0f);
    addChild(title, 1);

    auto action = [this](engine::ImageButton* sender) { button_pushed(sender); };
    engine::Ref<engine::ImageButton> resume =
        textButton("big_button.png", LocalizedString("resume", "再開"), 40.0f, 0, action);
    engine::Ref<engine::ImageButton> leave = textButton(
        "small_button.png", LocalizedString("To_Course_Select", "メニューに戻る"), 34.0f, 1, action);
    if (!resume || !leave) {
        return false;
    }
    resume->setAnchorPoint({0.5f, 0.5f});
    resume->setPosition(w * 0.25f, d + 109.0f);
    leave->setAnchorPoint({0.5f, 0.0f});
    leave->setPosition(w * 0.75f, d);

    engine::Ref<engine::Menu> menu = engine::Menu::create({resume, leave});
    menu->setPosition(0.0f, 0.0f);
    menu_ = menu.get();
    back->addChild(menu, 1);
    return true;
}

bool InterstitialLayer::buildResumeOrExit(float w, float d) {
    const engine::Size visible = engine::Director::instance().visibleSize();
    engine::Ref<engine::ColorLayer> back =
        engine::ColorLayer::create({0, 0, 0, 255}, visible.width, visible.height);
    back->setPosition(0.0f, 0.0f);
    addChild(back, 0);

    engine::Ref<engine::Sprite> icon = engine::Sprite::create("app_icon.png");
    if (!icon) {
        return false;
    }
    icon->setAnchorPoint({0.5f, 0.0f});
    icon->setPosition(w / 2.0f, 40.0f);
    back->addChild(icon, 1);

    engine::Ref<engine::Label> name =
        engine::Label::createWithSystemFont(LocalizedString("app_name", "アプリ名"), Helper::getFontToUse(),
                                            32.0f, {}, engine::TextHAlignment::Center);
    name->setColor(kWhite);
    name->setAnchorPoint({0.5f, 0.0f});
    name->setPosition(w / 2.0f, 0.0f);
    back->addChild(name, 1);

    const int count = form_ == Exit ? 2 : 1;
    // Half way between the top of the icon (200) and the top of the space the buttons may use.
    const float y = 200.0f + ((d + 20.0f + 159.0f + 180.0f) - 200.0f) * 0.5f;
    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
        const char* text = form_ == Resume ? LocalizedString("ResumeGame", "ゲーム再開")
                           : i == 0        ? LocalizedString("ExitApp", "アプリ終了")
                                           : LocalizedString("Back", "戻る");
        const int tag = form_ == Resume ? 1 : i;
        engine::Ref<engine::ImageButton> button =
            textButton("basic_btn2.png", text, 40.0f, tag,
                       [this](engine::ImageButton* sender) { button_pushed(sender); });
        if (!button) {
            return false;
        }
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(w * static_cast<float>(2 * i + 1) / static_cast<float>(2 * count), y);
        menu->addChild(button);
    }
    menu_ = menu.get();
    back->addChild(menu, 1);
    return true;
}

engine::ImageButton* InterstitialLayer::button(int tag) const {
    if (menu_ == nullptr) {
        return nullptr;
    }
    return dynamic_cast<engine::ImageButton*>(menu_->getChildByTag(tag));
}

void InterstitialLayer::button_pushed(engine::Node* sender) {
    if (sender == nullptr) {
        return;
    }
    // Held for the call: removing the panel from its screen would otherwise destroy it here.
    engine::Ref<InterstitialLayer> self(this);
    if (form_ >= Pause) {
        pausePushed(sender->getTag());
    } else {
        resumeOrExitPushed(sender->getTag());
    }
}

void InterstitialLayer::resumeOrExitPushed(int tag) {
    if (tag != 1) {
        AppPlatform::exitApp();
        return;
    }
    AdControl::hideRectangleAd();
    AdControl::showFooterAd();
    Helper::playMenuBGM();
    AdControl::loadRectangleAd();
    removeFromParentAndCleanup(true);
}

void InterstitialLayer::pausePushed(int tag) {
    engine::Node* round = parent();
    const std::string name = round != nullptr ? round->getName() : std::string();
    const bool puzzle = name == "GameLayer";
    if (!puzzle && name != "CoinGetLayer") {
        return;
    }
    auto* screen = dynamic_cast<Screen*>(round);
    Helper::playButton();
    AdControl::loadRectangleAd();
    if (tag == 0) {
        AdControl::hideRectangleAd();
        AdControl::hideFooterAd();
        if (puzzle) {
            Helper::playPuzzleBGM();
        } else {
            Helper::playActionBGM();
        }
        if (screen != nullptr) {
            screen->resumeFromPause();
        }
        removeFromParentAndCleanup(true);
        return;
    }
    if (tag == 1) {
        // The action round banks its coins so far here; the puzzle round keeps nothing.
        if (screen != nullptr) {
            screen->leaveFromPause();
        }
        if (Helper::canShowInterstitialAdByTime()) {
            AdControl::showInterstitialAd();
        }
        Helper::playMenuBGM();
        replaceWithMainMenu();
    }
}

bool InterstitialLayer::onTouchBegan(const engine::Touch&) {
    return true;
}
