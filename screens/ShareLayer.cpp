// The share screen: the share sheet, the copied address and the way back.
#include "screens/ShareLayer.h"

#include "app/bridge/AppPlatform.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/MainMenuHandOver.h"
#include "screens/MenuAds.h"
#include "screens/Palette.h"
#include "screens/ScreenBuild.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cstdio>
#include <string>

namespace {

using engine::Vec2;

constexpr float kTextSize = 32.0f;
// The share and copy buttons sit this far apart, from bottom to bottom less the gap.
constexpr float kBackStep = 159.0f;
constexpr float kShareStep = 150.0f;
constexpr float kGap = 20.0f;

// A button of `file` in a menu of its own, its bottom centre at `at`, with its text centred on it
// (wrapped to `wrap` points when above 0).
engine::Ref<engine::Menu> buttonMenu(const char* file, const char* text, float wrap, Vec2 at,
                                     engine::ImageButton::Callback action, engine::ImageButton** out) {
    engine::Ref<engine::Menu> menu = screenButtonMenu(file, {0.5f, 0.0f}, at, std::move(action), out);
    if (!menu) {
        return {};
    }
    const engine::Size size = (*out)->getContentSize();
    const Vec2 centre{size.width / 2.0f, size.height / 2.0f};
    (*out)->addChild(wrap > 0.0f
                         ? screenbuild::wrappedLabel(text, kTextSize, screenbuild::kBlack, wrap,
                                                     engine::TextHAlignment::Center, {0.5f, 0.5f}, centre)
                         : screenLabel(text, kTextSize, screenbuild::kBlack, {0.5f, 0.5f}, centre),
                     1);
    return menu;
}

} // namespace

engine::Ref<engine::Scene> ShareLayer::sceneWithFloat(float value) {
    engine::Ref<ShareLayer> layer = createWithFloat(value);
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<ShareLayer> ShareLayer::createWithFloat(float value) {
    engine::Ref<ShareLayer> layer = engine::makeRef<ShareLayer>();
    return layer->initWithFloat(value) ? layer : nullptr;
}

bool ShareLayer::initWithFloat(float argument) {
    setName("ShareLayer");
    value = argument;
    const engine::Size visible = engine::Director::instance().visibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const float blank = Helper::getDownBlank();

    engine::Ref<engine::Sprite> sky = screenbuild::picture("sky.png", {0.0f, 1.0f}, {0.0f, h});
    engine::Ref<engine::Sprite> ground = screenbuild::picture("ground.png", {0.0f, 0.0f}, {0.0f, blank});
    if (!sky || !ground) {
        return false;
    }
    addChild(screenRect(palette::kSkyBlue, w, h, {0.0f, 0.0f}, {0.0f, 0.0f}), 0);
    addChild(sky, 0);
    addChild(screenRect(palette::kBrown, w, blank, {0.0f, 0.0f}, {0.0f, 0.0f}), 0);
    addChild(ground, 0);

    const float y0 = blank + kGap;
    const float copyY = y0 + kBackStep + kGap + kShareStep + kGap;
    engine::ImageButton* back = nullptr;
    engine::ImageButton* share = nullptr;
    engine::ImageButton* copy = nullptr;
    engine::Ref<engine::Menu> backMenu = buttonMenu(
        "basic_btn2.png", LocalizedString("Back", "戻る"), 0.0f, {w / 2.0f, y0},
        [this](engine::ImageButton* sender) { back_pushed(sender); }, &back);
    engine::Ref<engine::Menu> shareMenu = buttonMenu(
        "button_select.png", LocalizedString("share_game", "ゲームシェア"), 0.0f,
        {w / 2.0f, y0 + kBackStep + kGap}, [this](engine::ImageButton* sender) { share_pushed(sender); },
        &share);
    if (!backMenu || !shareMenu) {
        return false;
    }
    // The copy text is wrapped inside its button; the button's width is known once it is made.
    engine::Ref<engine::Menu> copyMenu = buttonMenu(
        "button_select.png", LocalizedString("CopyStoreURL", "ストアURLコピー"),
        share->getContentSize().width - 20.0f, {w / 2.0f, copyY},
        [this](engine::ImageButton* sender) { copy_pushed(sender); }, &copy);
    if (!copyMenu) {
        return false;
    }
    addChild(backMenu, 1);
    addChild(shareMenu, 1);
    addChild(copyMenu, 1);

    const float copyTop = copyY + copy->getContentSize().height;
    engine::Ref<engine::Sprite> icon =
        screenbuild::picture("app_icon.png", {0.5f, 0.0f}, {w / 2.0f, copyTop + 60.0f});
    if (!icon) {
        return false;
    }
    addChild(screenLabel(LocalizedString("app_name", "アプリ名"), kTextSize, screenbuild::kBlack,
                         {0.5f, 0.0f}, {w / 2.0f, copyTop + 20.0f}),
             1);
    addChild(icon, 1);
    addChild(screenbuild::wrappedLabel(
                 LocalizedString("ShareApp", "アプリをみんなに共有しよう"), kTextSize, screenbuild::kBlack,
                 w - 20.0f, engine::TextHAlignment::Center, {0.5f, 0.0f},
                 {w / 2.0f, icon->getPositionY() + icon->getContentSize().height + 20.0f}),
             1);

    keyListener_ = engine::KeyListener::create();
    keyListener_->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    engine::Director::instance().events().addListener(keyListener_, this);
    menu_ads::showFooterOnly();
    return true;
}

std::string ShareLayer::shareText() {
    const std::string address = Helper::getShareURL();
    std::string text = std::string(LocalizedString("share_string_2", "共有文")) + " " + address + " ";
    if (engine::Device::isAndroid()) {
        text += std::string(LocalizedString("hashtag", "ハッシュタグ")) + " ";
    }
    return text;
}

void ShareLayer::back_pushed(engine::ImageButton*) {
    Helper::playButton();
    replaceWithMainMenu();
}

void ShareLayer::share_pushed(engine::ImageButton*) {
    Helper::playButton();
    AppPlatform::commonShare(shareText().c_str(), nullptr);
}

void ShareLayer::copy_pushed(engine::ImageButton*) {
    Helper::playButton();
    AppPlatform::copyText(Helper::getShareURL().c_str(),
                          LocalizedString("Copied_in_a_clip_board", "クリップボードコピー"));
}

void ShareLayer::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) {
        back_pushed(nullptr);
    }
}
