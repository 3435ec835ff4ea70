// Stage selection's state and input: the shown stage and its lock and wait, browsing, play and back.
#include "action/SelectStageLayer.h"

#include "action/ScreenInput.h"
#include "app/bridge/AdControl.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/InterstitialLayer.h"
#include "screens/MainMenuHandOver.h"
#include "screens/MenuAds.h"
#include "screens/MenuParts.h"
#include "screens/Navigation.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cstdio>
#include <string>

namespace {

std::string stageText(const char* word, int stage) {
    char text[128];
    std::snprintf(text, sizeof text, "%s %d", word, stage);
    return text;
}

} // namespace

engine::Ref<engine::Scene> SelectStageLayer::scene() {
    engine::Ref<SelectStageLayer> layer = create();
    if (!layer) {
        return nullptr;
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<engine::Scene> SelectStageLayer::createScene() {
    return scene();
}

engine::Ref<engine::Scene> SelectStageLayer::relayOut() {
    engine::Ref<SelectStageLayer> again = create();
    if (!again) {
        return {};
    }
    again->stage = stage;
    again->updateStageInfo(stage);
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(again);
    return withPanelOf(*this, std::move(scene));
}

engine::Ref<SelectStageLayer> SelectStageLayer::create() {
    engine::Ref<SelectStageLayer> layer = engine::makeRef<SelectStageLayer>();
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool SelectStageLayer::init() {
    setName("SelectStageLayer");
    arrowCounter = -1;
    arrowPeriod = 50;
    visibleSize = engine::Director::instance().visibleSize();
    verticalMargin = (visibleSize.height - 960.0f) * 0.5f;
    idleWatch.reset();
    const float blank = Helper::getDownBlank();
    const float header = Helper::getHeaderH();

    stage = Helper::getSavedStage();
    addChild(menu_parts::rect({125, 213, 250, 255}, visibleSize.width, visibleSize.height, {0.0f, 0.0f}), 0);
    buildHeader(header);
    buildStageArea(buildTitle(header));
    buildBand(blank);

    updateStageInfo(stage);
    schedule(&SelectStageLayer::checkSleep, 1.0f);

    // The arrow shows the way to "PLAY" to a player who knows the puzzle but not the action stage.
    if (!Helper::isFirstPlay(0) && Helper::isFirstPlay(1)) {
        addChild(
            menu_parts::picture("arrow_d.png", {0.5f, 0.5f}, {visibleSize.width * 0.25f, blank + 270.0f}),
            999, kArrowTag);
        arrowCounter = 0;
        scheduleUpdate();
    }

    listenToTouches(*this);
    engine::Ref<engine::KeyListener> keys = engine::KeyListener::create();
    keys->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    engine::Director::instance().events().addListener(keys, this);

    menu_ads::enterMenu();
    return true;
}

void SelectStageLayer::updateStageInfo(int shown) {
    stageTitleLabel->setString(stageText(LocalizedString("STAGE", "ステージ"), shown));
    stageInfoLabel->setString(std::string(LocalizedString("BEST_COIN", "最高取得コイン")) + " : " +
                              Helper::addConma(Helper::getStageHighCoin(shown)));
    playStageLabel->setString(stageText("STAGE", shown));

    char file[32];
    std::snprintf(file, sizeof file, "stage%d.png", shown);
    engine::Ref<engine::Texture> texture(engine::TextureCache::shared().addImage(file));
    stagePicture->setSpriteFrame(engine::SpriteFrame::createWithTexture(texture).get());

    const int unlock = Helper::getStageUnlockLevel(shown);
    lockPicture->setVisible(Helper::getMainLevel() < unlock);
    char level[32];
    std::snprintf(level, sizeof level, "Lv.%d〜", unlock);
    lockLabel->setString(level);

    prevButton->setVisible(shown > 1);
    nextButton->setVisible(shown <= 1 || shown < Helper::getMaxStage());
    updateStageTimeInfo(shown);
}

void SelectStageLayer::updateStageTimeInfo(int shown) {
    const int left = Helper::getTimeLeft(shown);
    waitingLabel->setString(std::string(LocalizedString("wait", "あと")) + " " + Helper::addColon(left));

    const bool locked = Helper::getMainLevel() < Helper::getStageUnlockLevel(shown);
    const bool open = !locked && left == 0;
    const bool waiting = !locked && left > 0;
    canPlayLabel->setVisible(open);
    cannotPlayLabel->setVisible(waiting);
    waitingLabel->setVisible(waiting);
    playButton->setEnabled(open);
    movieButton->setEnabled(waiting && AdControl::canShowRewardAd());
}

void SelectStageLayer::back_pushed(engine::Node*) {
    idleWatch.reset();
    Helper::playButton();
    if (replaceWithMainMenu()) {
        leaveSchedule();
    }
}

void SelectStageLayer::back(engine::Node*) {
    idleWatch.reset();
    if (stage <= 1) {
        return;
    }
    Helper::playButton();
    --stage;
    Helper::saveStage(stage);
    updateStageInfo(stage);
}

void SelectStageLayer::next(engine::Node*) {
    idleWatch.reset();
    if (stage >= Helper::getMaxStage()) {
        return;
    }
    Helper::playButton();
    ++stage;
    Helper::saveStage(stage);
    updateStageInfo(stage);
}

void SelectStageLayer::button_pushed(engine::Node* sender) {
    idleWatch.reset();
    Helper::playButton();
    if (sender == nullptr) {
        return;
    }
    if (sender->getTag() == kPlayTag) {
        if (Helper::getTimeLeft(stage) != 0 || Helper::getMainLevel() < Helper::getStageUnlockLevel(stage)) {
            return;
        }
        // A stage whose map cannot be read stays here rather than leaving for an empty screen.
        engine::Ref<engine::Scene> round = navigation().actionRound(stage);
        if (!round) {
            engine::Director::instance().replaceScene(nullptr); // counted as not built
            return;
        }
        leaveSchedule();
        engine::Director::instance().replaceScene(std::move(round), kSceneFadeSeconds);
    } else if (sender->getTag() == kMovieTag) {
        if (AdControl::canShowRewardAd()) {
            // Saved now: the player may browse to another stage before the video pays.
            Helper::saveMovieStage(stage);
            AdControl::showRewardAd();
        }
    }
}

void SelectStageLayer::leaveSchedule() {
    unschedule(&SelectStageLayer::checkSleep);
}

void SelectStageLayer::checkSleep(float dt) {
    // A rectangle left up by a screen or panel that is gone gives way to the footer again.
    if (!idleWatch.hasPanel()) {
        menu_ads::footerAgainOverRectangle();
    }
    updateStageTimeInfo(stage);
    if (idleWatch.checkSleep(dt, false)) {
        enterForeground();
    }
}

void SelectStageLayer::enterForeground() {
    if (idleWatch.hasPanel()) {
        return;
    }
    if (engine::Ref<engine::Node> panel = InterstitialLayer::create(0)) {
        addChild(panel, IdleWatch::kPanelZ, IdleWatch::kPanelTag);
    }
}

void SelectStageLayer::update(float) {
    engine::Node* arrow = getChildByTag(kArrowTag);
    if (arrow == nullptr) {
        return;
    }
    ++arrowCounter;
    if (arrowCounter > arrowPeriod) {
        arrowCounter = 1;
    }
    const float step = arrowCounter <= arrowPeriod / 2 ? 2.0f : -2.0f;
    arrow->setPositionY(arrow->getPositionY() + step);
}

bool SelectStageLayer::onTouchBegan(const engine::Touch&) {
    idleWatch.reset();
    return true;
}

void SelectStageLayer::onTouchMoved(const engine::Touch&) {
    idleWatch.reset();
}

void SelectStageLayer::onTouchEnded(const engine::Touch&) {
    idleWatch.reset();
}

void SelectStageLayer::onTouchCancelled(const engine::Touch&) {
    idleWatch.reset();
}

void SelectStageLayer::onKeyPressed(engine::KeyCode key) {
    idleWatch.reset();
    if (key == engine::KeyCode::Back && !idleWatch.hasPanel()) {
        back_pushed(nullptr);
    }
}
