// The title screen's creation, buttons, new-app notice, once-a-second check, panels and input. The
// pictures and labels are laid out in TitleLayerScene.cpp.
#include "screens/TitleLayer.h"

#include "app/bridge/AppPlatform.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Sprite.h"
#include "screens/InterstitialLayer.h"
#include "screens/MainMenuHandOver.h"
#include "screens/MenuAds.h"
#include "screens/ModalLayer.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cstdio>
#include <string>

TitleLayer::TitleLayer() {
    modal_.setChoiceHandler([this](int kind, int button) { onChoice(kind, button); });
}

engine::Ref<engine::Scene> TitleLayer::createScene() {
    engine::Ref<TitleLayer> layer = create();
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<TitleLayer> TitleLayer::create() {
    engine::Ref<TitleLayer> layer = engine::makeRef<TitleLayer>();
    return layer->init() ? layer : nullptr;
}

bool TitleLayer::init() {
    setName("TitleLayer");
    Helper::playMenuBGM();
    idle_.reset();
    frameCache = &engine::SpriteFrameCache::shared();
    const engine::Size visible = engine::Director::instance().visibleSize();
    if (!buildScene(visible.width, visible.height, Helper::getDownBlank())) {
        return false;
    }

    noticeShown = Helper::shouldCheckNewAppAtStore();
    if (noticeShown) {
        showNewAppModal();
    }

    schedule(&TitleLayer::checkSleepAndNewApp, IdleWatch::kCheckInterval);
    engine::Events& events = engine::Director::instance().events();
    touchListener_ = engine::TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    touchListener_->onTouchMoved = [this](const engine::Touch&) { idle_.reset(); };
    touchListener_->onTouchEnded = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    touchListener_->onTouchCancelled = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    events.addListener(touchListener_, this);
    keyListener_ = engine::KeyListener::create();
    keyListener_->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    events.addListener(keyListener_, this);

    menu_ads::showFooterOnly();
    AppPlatform::loginGame();
    return true;
}

engine::Ref<engine::Scene> TitleLayer::relayOut() {
    engine::Ref<TitleLayer> again = engine::makeRef<TitleLayer>();
    again->tileColours_ = tileColours_;
    if (!again->init()) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(again);
    return withPanelOf(*this, std::move(scene));
}

engine::Ref<engine::Sprite> TitleLayer::makeTileSprite(int colour) {
    char name[32];
    std::snprintf(name, sizeof name, "tile0%d.png", colour);
    return engine::Sprite::createWithSpriteFrame(frameCache->getSpriteFrameByName(name));
}

engine::ImageButton* TitleLayer::button(int tag) const {
    return buttonMenu_ != nullptr ? dynamic_cast<engine::ImageButton*>(buttonMenu_->getChildByTag(tag))
                                  : nullptr;
}

void TitleLayer::button_pushed(engine::Node* sender) {
    idle_.reset();
    Helper::playButton();
    switch (sender->getTag()) {
    case kTagStart:
        // Stopped first, so that no panel or notice opens during the fade.
        unschedule(&TitleLayer::checkSleepAndNewApp);
        replaceWithMainMenu();
        break;
    case kTagOtherGames:
        AppPlatform::toHomepage();
        Helper::setCheckNewAppAtWeb(false);
        break;
    case kTagRecommend:
        AppPlatform::toStore(Helper::getNewAppId().c_str());
        break;
    default:
        break;
    }
}

void TitleLayer::showNewAppModal() {
    if (modal_.isOpen()) {
        return;
    }
    const std::string text = std::string(LocalizedString("NewAppNoticeContent1", "新作お知らせ内容1")) +
                             Helper::getNewAppName() +
                             LocalizedString("NewAppNoticeContent2", "新作お知らせ内容2");
    modal_.open(
        ModalLayer::create(kKindNewApp, LocalizedString("NewAppRelease", "新作リリース"), text.c_str(),
                           {LocalizedString("ToStore", "ストアへ移動"), LocalizedString("Later", "あとで"),
                            LocalizedString("no_thank_you", "今後表示しない")}));
}

void TitleLayer::onChoice(int kind, int button) {
    idle_.reset();
    if (kind != kKindNewApp) {
        return;
    }
    // "ToStore" and "Later" keep the flag, so the notice comes again at the next visit.
    if (button == 0) {
        AppPlatform::toStore(Helper::getNewAppId().c_str());
    } else if (button == 2) {
        Helper::setCheckNewAppAtStore(false);
    }
}

void TitleLayer::checkSleepAndNewApp(float dt) {
    if (!idle_.hasPanel()) {
        menu_ads::footerAgainOverRectangle();
    }
    if (modal_.isOpen() || idle_.hasPanel()) {
        idle_.reset();
        return;
    }
    if (idle_.checkSleep(dt, false)) {
        enterForeground();
    }
    if (newMark != nullptr) {
        newMark->setVisible(Helper::shouldCheckNewAppAtWeb());
    }
    if (!noticeShown && Helper::shouldCheckNewAppAtStore()) {
        noticeShown = true;
        showNewAppModal();
    }
}

void TitleLayer::enterForeground() {
    InterstitialLayer::addTo(*this, InterstitialLayer::Resume);
}

bool TitleLayer::onTouchBegan(const engine::Touch&) {
    idle_.reset();
    return true;
}

void TitleLayer::onTouchEnded(const engine::Touch&) {
    idle_.reset();
}

void TitleLayer::onKeyPressed(engine::KeyCode key) {
    idle_.reset();
    if (key == engine::KeyCode::Back && !modal_.isOpen()) {
        InterstitialLayer::addTo(*this, InterstitialLayer::Exit);
    }
}
