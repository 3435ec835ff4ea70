// The action result screen: the round banked, the coins and purse counted up, and the way on.
#include "action/ResultCoinLayer.h"

#include "action/LevelBar.h"
#include "action/ScreenInput.h"
#include "app/bridge/AdControl.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/MainMenuHandOver.h"
#include "screens/MenuParts.h"
#include "screens/Palette.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <cstdio>
#include <string>

engine::Ref<engine::Scene> ResultCoinLayer::sceneWithInt(int stage, int coins) {
    engine::Ref<ResultCoinLayer> layer = createWithInt(stage, coins);
    if (!layer) {
        return nullptr;
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<ResultCoinLayer> ResultCoinLayer::createWithInt(int stage, int coins) {
    engine::Ref<ResultCoinLayer> layer = engine::makeRef<ResultCoinLayer>();
    if (!layer->initWithInt(stage, coins)) {
        return nullptr;
    }
    return layer;
}

bool ResultCoinLayer::initWithInt(int stageNumber, int roundCoins) {
    setName("ResultCoinLayer");
    Helper::playMenuBGM();

    stage = stageNumber;
    // No round comes near the purse's cap; a larger figure (from a test or the desktop player's
    // command line) is taken as the cap, which keeps the purse sums and float counts in range.
    coins = std::clamp(roundCoins, 0, kPurseCap);
    countFrames = 90;
    countStep = static_cast<float>(coins) / 90.0f;
    shownCoins = 0.0f;
    purseCount = 0.0f;
    purseFrames = 150;
    floatTime = 2.5f;
    purseStep = static_cast<float>(coins) / 150.0f;
    plusShown = false;
    visibleSize = engine::Director::instance().visibleSize();
    done = false;

    // The coins and the record are banked before anything is shown, so leaving early loses
    // nothing, and in one transaction, so a kill keeps both or neither.
    const int oldPurse = Helper::getCurrentCoin();
    newPurse = oldPurse + coins;
    {
        Helper::Batch banking;
        Helper::saveCurrentCoin(newPurse);
        // Only a strictly better round is a record.
        if (Helper::getStageHighCoin(stage) < coins) {
            newRecord = true;
            Helper::saveStageHighCoin(stage, coins);
        }
    }

    buildScreen(oldPurse);

    listenToTouches(*this);
    // The back key is heard and ignored: this screen only leaves on a touch.
    engine::Ref<engine::KeyListener> keys = engine::KeyListener::create();
    keys->onKeyReleased = [](engine::KeyCode) {};
    engine::Director::instance().events().addListener(keys, this);
    scheduleUpdate();

    AdControl::hideFooterAd();
    AdControl::showRectangleAd();
    return true;
}

engine::Ref<engine::Scene> ResultCoinLayer::relayOut() {
    relayFromTop(*this, visibleSize, sky_, fill_);
    return {};
}

void ResultCoinLayer::buildScreen(int oldPurse) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const float header = Helper::getHeaderH();
    const engine::Vec2 top{0.5f, 1.0f};

    engine::Ref<engine::ColorLayer> fill = menu_parts::rect(palette::kSkyBlue, w, h, {0.0f, 0.0f});
    fill_ = fill.get();
    addChild(fill, 0);
    engine::Ref<engine::Sprite> sky = menu_parts::picture("sky.png", {0.0f, 1.0f}, {0.0f, h});
    sky_ = sky.get();
    addChild(sky, 1);
    addChild(menu_parts::rect(palette::kBrown, w, header, {0.0f, 0.0f}), 1);
    addChild(menu_parts::picture("ground.png", {0.0f, 0.0f}, {0.0f, header - 40.0f}), 2);

    engine::Ref<engine::Sprite> panel =
        menu_parts::picture("menu_header.png", {0.5f, 0.0f}, {w / 2.0f, 0.0f});
    LevelBar::addTo(*panel);
    char text[128];
    std::snprintf(text, sizeof text, "%s %d", LocalizedString("STAGE", "ステージ"), stage);
    panel->addChild(menu_parts::label(text, 34.0f, {0.5f, 0.5f}, {160.0f, 84.0f}), 0);
    engine::Ref<engine::Label> purse = menu_parts::label("", 36.0f, {0.5f, 0.5f}, {500.0f, 84.0f});
    purseLabel = purse.get();
    panel->addChild(purse, 0);
    addChild(panel, 3);
    updateCoinLabel(oldPurse);

    engine::Ref<engine::Label> got = menu_parts::label("", 42.0f, top, {w / 2.0f, 300.0f});
    gotCoinLabel = got.get();
    addChild(got, 1);
    updateGotCoinLabel(0);

    const float below = 300.0f - (gotCoinLabel->getContentSize().height - 2.0f);
    engine::Ref<engine::Label> record = menu_parts::label(LocalizedString("NewRecord", "ハイスコア更新"),
                                                          26.0f, top, {w / 2.0f, below}, {255, 0, 0});
    record->setVisible(false);
    recordLabel = record.get();
    addChild(record, 1);
}

void ResultCoinLayer::updateCoinLabel(int purse) {
    purseLabel->setString(Helper::addConma(std::min(purse, kPurseCap)));
}

void ResultCoinLayer::updateGotCoinLabel(int got) {
    gotCoinLabel->setString(std::string(LocalizedString("GOT_COIN", "取得コイン")) + " : " +
                            Helper::addConma(got));
}

void ResultCoinLayer::update(float) {
    if (countFrames >= 1) {
        if (countStep <= 0.0f) {
            countFrames = 0;
            return;
        }
        shownCoins += countStep;
        updateGotCoinLabel(static_cast<int>(shownCoins));
        --countFrames;
        if (countFrames == 0) {
            updateGotCoinLabel(coins);
            if (newRecord) {
                recordLabel->setVisible(true);
            }
        }
        return;
    }
    if (purseFrames >= 1) {
        if (!plusShown) {
            showPlus();
        }
        purseCount += purseStep;
        updateCoinLabel(newPurse + static_cast<int>(purseCount) - coins);
        --purseFrames;
        if (purseFrames == 0) {
            updateCoinLabel(newPurse);
        }
        return;
    }
    done = true;
    unscheduleUpdate();
}

void ResultCoinLayer::showPlus() {
    plusShown = true;
    char text[32];
    std::snprintf(text, sizeof text, "+ %d", coins);
    engine::Ref<engine::Label> plus =
        menu_parts::label(text, 36.0f, {0.5f, 0.5f}, {visibleSize.width - 160.0f, 100.0f}, {255, 255, 0});
    plus->enableOutline(6);
    addChild(plus, 1000, kPlusTag);
    plus->runAction(engine::Sequence::create(
        {engine::MoveBy::create(floatTime, {0.0f, 70.0f}), engine::CallFunc::create([this] {
             if (engine::Node* label = getChildByTag(kPlusTag)) {
                 removeChild(label, true);
             }
         })}));
    Helper::playCoinP();
}

bool ResultCoinLayer::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 at = Helper::locationFromTouch(touch);
    if (done && at.y > Helper::getHeaderH()) {
        // Cleared first: a second touch during the fade must not start another scene change.
        done = false;
        leaveResultForMainMenu();
    }
    return true;
}

void ResultCoinLayer::onTouchMoved(const engine::Touch&) {}

void ResultCoinLayer::onTouchEnded(const engine::Touch&) {}

void ResultCoinLayer::onTouchCancelled(const engine::Touch&) {}

ResultCoinLayer::Widgets ResultCoinLayer::widgets() const {
    Widgets view;
    view.gotCoinLabel = gotCoinLabel;
    view.purseLabel = purseLabel;
    view.recordLabel = recordLabel;
    return view;
}
