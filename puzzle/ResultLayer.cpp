// The puzzle result screen: the round banked, level and unlocks shown, coins counted, buttons on.
#include "puzzle/ResultLayer.h"

#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "screens/MainMenuHandOver.h"
#include "screens/ModalLayer.h"
#include "screens/Palette.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using palette::kBlack;
using palette::kRed;
constexpr engine::Color3 kYellow{255, 255, 0};
constexpr float kBarHeight = 114.0f;
constexpr int kBonusFrames = 90;
constexpr int kTotalFrames = 60;
constexpr int kCoinFrames = 150;

template <typename... Args> std::string format(const char* pattern, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// "%s : %s" of a caption and a number with thousands separators.
std::string captioned(const char* key, const char* comment, int n) {
    return format("%s : %s", LocalizedString(key, comment), Helper::addConma(n).c_str());
}

// 32-bit addition with the wrap-around of the phone's arithmetic, without undefined behaviour.
int wrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

engine::Ref<engine::Scene> ResultLayer::sceneWithInt(int mode, int score, int coins, int maxCombo) {
    engine::Ref<ResultLayer> layer = createWithInt(mode, score, coins, maxCombo);
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<ResultLayer> ResultLayer::createWithInt(int mode, int score, int coins, int maxCombo) {
    engine::Ref<ResultLayer> layer = engine::makeRef<ResultLayer>();
    if (!layer->initWithInt(mode, score, coins, maxCombo)) {
        return {};
    }
    return layer;
}

ResultLayer::ResultLayer() : modals(*this) {}

ResultLayer::~ResultLayer() = default;

int ResultLayer::comboBonus(int coins, int levelBefore, int maxCombo) {
    // Unsigned products wrap by definition; converting back to int keeps the low 32 bits.
    const std::uint32_t product = static_cast<std::uint32_t>(coins) *
                                  static_cast<std::uint32_t>(std::min(levelBefore, 100)) *
                                  static_cast<std::uint32_t>(maxCombo);
    return static_cast<int>(static_cast<float>(static_cast<std::int32_t>(product)) * 0.2f);
}

bool ResultLayer::initWithInt(int mode, int score, int coins, int maxCombo) {
    // The shell and the tests find the running screen by this name.
    setName("ResultLayer");
    Helper::playMenuBGM();

    unlockDialogOpened = false;
    this->mode = mode;
    this->score = score;
    this->coins = coins;
    this->maxCombo = maxCombo;
    bonusFrames = kBonusFrames;
    totalFrames = kTotalFrames;
    coinFrames = kCoinFrames;
    floatUpTime = 2.5f;
    bonusShown = totalShown = coinsShown = 0.0f;
    newRecord = floatUpsMade = finished = false;
    const int purseBefore = Helper::getCurrentCoin();
    // In 64 bits: a purse near its cap and a large round must not overflow.
    purseAfter = static_cast<std::int64_t>(purseBefore) + coins;
    coinStep = static_cast<float>(coins) / static_cast<float>(kCoinFrames);

    const int levelBefore = Helper::getMainLevel();
    shownLevel = levelBefore;
    shownExp = static_cast<float>(Helper::getMainExp());
    maxLevel = Helper::getMaxLevelForMain();
    shownNeed = static_cast<float>(Helper::getMaxExpForMain(levelBefore));
    visibleSize = engine::Director::instance().visibleSize();

    int best = 0;
    {
        // The round is banked whole: level, experience, purse and record (with its hash) reach
        // the store in one transaction, so no kill leaves a record without its hash.
        Helper::Batch banking;
        saveOrDisplayLevelAndExp(true, static_cast<float>(coins));
        Helper::saveCurrentCoin(static_cast<int>(std::min<std::int64_t>(purseAfter, kPurseCap)));
        savedLevel = Helper::getMainLevel();
        savedExp = Helper::getMainExp();

        bonus = comboBonus(coins, levelBefore, maxCombo);
        total = wrappingAdd(score, bonus);
        bonusStep = static_cast<float>(bonus) / static_cast<float>(kBonusFrames);
        totalStep = static_cast<float>(total) / static_cast<float>(kTotalFrames);

        best = Helper::getSavedHighScore(mode);
        if (best < total) {
            newRecord = true;
            Helper::saveHighScore(total, mode);
            Helper::saveHighScoreHash(Helper::calcHash(total, mode), mode);
            best = total;
        }
    }
    AppPlatform::sendScore(mode, best);

    if (!buildScreen(levelBefore)) {
        return false;
    }
    updateCoinLabel(purseBefore);
    saveOrDisplayLevelAndExp(false, 0.0f);

    touchListener_ = engine::TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    engine::Director::instance().events().addListener(touchListener_, this);
    // The back key does nothing here: the way on is a touch once the count-up is over.
    keyListener_ = engine::KeyListener::create();
    keyListener_->onKeyReleased = [](engine::KeyCode) {};
    engine::Director::instance().events().addListener(keyListener_, this);
    scheduleUpdate();

    AdControl::hideFooterAd();
    if (unlockDialogOpened) {
        AdControl::hideRectangleAd();
    } else {
        AdControl::showRectangleAd();
    }
    return true;
}

engine::Ref<engine::Scene> ResultLayer::relayOut() {
    relayFromTop(*this, visibleSize, sky_, fill_);
    return {};
}

bool ResultLayer::buildScreen(int levelBefore) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    engine::Ref<engine::Sprite> sky = engine::Sprite::create("sky.png");
    engine::Ref<engine::Sprite> ground = engine::Sprite::create("ground.png");
    engine::Ref<engine::Sprite> bar = engine::Sprite::create("menu_header.png");
    engine::Ref<engine::Menu> share =
        screenButtonMenu("twitter.png", {0.0f, 0.0f}, {5.0f, kBarHeight + 50.0f},
                         [this](engine::ImageButton* sender) { twitter_button_pushed(sender); });
    if (!sky || !ground || !bar || !share) {
        return false;
    }
    sky->setAnchorPoint({0.0f, 1.0f});
    sky->setPosition(0.0f, h);
    sky_ = sky.get();
    addChild(sky, 1);
    engine::Ref<engine::ColorLayer> fill = screenRect(palette::kSkyBlue, w, h, {0.0f, 0.0f}, {0.0f, 0.0f});
    fill_ = fill.get();
    addChild(fill, 0);
    ground->setAnchorPoint({0.0f, 0.0f});
    ground->setPosition(0.0f, kBarHeight - 40.0f);
    addChild(ground, 2);
    addChild(screenRect(palette::kBrown, w, kBarHeight, {0.0f, 0.0f}, {0.0f, 0.0f}), 1);
    bar->setAnchorPoint({0.5f, 0.0f});
    bar->setPosition(w / 2.0f, 0.0f);
    bottomBar = bar.get();
    addChild(bar, 3);

    engine::Ref<engine::Label> level = screenLabel("Lv.0", 34.0f, kBlack, {0.0f, 0.5f}, {15.0f, 30.0f});
    const float meterY = level->getPositionY();
    bar->addChild(level, 0, kLevelTag);
    bar->addChild(screenRect({166, 166, 166, 255}, 322.0f, 32.0f, {0.0f, 0.5f}, {120.0f, meterY}), 0);
    bar->addChild(screenRect({255, 255, 255, 255}, meterWidth, 20.0f, {0.0f, 0.5f}, {126.0f, meterY}), 1);
    bar->addChild(screenRect({100, 205, 255, 255}, 0.0f, 20.0f, {0.0f, 0.5f}, {126.0f, meterY}), 2, kFillTag);
    bar->addChild(screenLabel("", 34.0f, kBlack, {0.0f, 0.5f}, {120.0f + 322.0f + 5.0f, meterY}), 0,
                  kExpTextTag);
    bar->addChild(screenLabel(Helper::getModeName(mode), 34.0f, kBlack, {0.5f, 0.5f}, {160.0f, 84.0f}), 0);
    engine::Ref<engine::Label> purse = screenLabel("", 36.0f, kBlack, {0.5f, 0.5f}, {500.0f, 84.0f});
    coinLabel = purse.get();
    bar->addChild(purse, 0);

    // The lines of the sum hang one under the other from 450 points up.
    float y = 450.0f;
    auto line = [this, w, &y](const std::string& text, float size, float gap) {
        engine::Ref<engine::Label> label = screenLabel(text, size, kBlack, {0.5f, 1.0f}, {w / 2.0f, y});
        addChild(label, 1);
        y -= label->getContentSize().height + gap;
        return label.get();
    };
    line(captioned("SCORE", "スコア", score), 36.0f, 10.0f);
    bonusLabel = line(captioned("BONUS", "ボーナス", 0), 36.0f, 2.0f);
    line(LocalizedString("BONUS_DESC", "ボーナス解説"), 24.0f, 2.0f);
    line(format("( Lv.%d × %d %s × %d %s × %.01f )", std::min(levelBefore, 100), coins,
                LocalizedString("coin", "コイン"), maxCombo, LocalizedString("combo", "コンボ"), 0.2),
         24.0f, 10.0f);
    totalLabel = line(captioned("TOTAL", "合計", 0), 42.0f, 0.0f);
    engine::Ref<engine::Label> record =
        screenLabel(LocalizedString("NewRecord", "ハイスコア更新"), 26.0f, kRed, {0.5f, 1.0f},
                    {w / 2.0f, totalLabel->getPositionY() - totalLabel->getContentSize().height + 2.0f});
    record->setVisible(false);
    newRecordLabel = record.get();
    addChild(record, 1);

    // The share picture is drawn 100 points wide.
    auto* button = static_cast<engine::ImageButton*>(share->children().front().get());
    button->setScale(100.0f / button->getContentSize().width);
    share->setVisible(false);
    shareMenu = share.get();
    addChild(share, 3);
    return true;
}

void ResultLayer::saveOrDisplayLevelAndExp(bool save, float gain) {
    int level = save ? Helper::getMainLevel() : shownLevel;
    const float exp = save ? static_cast<float>(Helper::getMainExp()) : shownExp;
    if (level >= maxLevel) {
        if (!save) {
            updateLevelMeter(level, maxLevel, exp, exp);
        }
        return;
    }
    float need = save ? static_cast<float>(Helper::getMaxExpForMain(level)) : shownNeed;
    float t = exp + gain;
    const int levelBefore = level;
    // A requirement of 0 would never be used up; the table has none, but a loop must end.
    while (t >= need && need > 0.0f) {
        t -= need;
        ++level;
        if (level >= maxLevel) {
            break;
        }
        need = static_cast<float>(Helper::getMaxExpForMain(level));
        if (!save) {
            shownNeed = need;
        }
    }
    if (level != levelBefore) {
        if (save) {
            Helper::saveMainLevel(level);
            announceUnlock(level);
        } else {
            shownLevel = level;
            Helper::playCoinP();
        }
    }
    if (t != exp) {
        if (save) {
            Helper::saveMainExp(static_cast<int>(t));
        } else {
            shownExp = t;
        }
    }
    if (!save) {
        updateLevelMeter(level, maxLevel, t, need);
    }
}

bool ResultLayer::openUnlocked(const char* textKey, const char* comment) {
    if (modals.isOpen()) {
        return false;
    }
    modals.open(ModalLayer::create(kDialogKind, LocalizedString("Unlocked", "ロック解除しました"),
                                   LocalizedString(textKey, comment), {"OK"}));
    unlockDialogOpened = modals.isOpen();
    return unlockDialogOpened;
}

void ResultLayer::announceUnlock(int level) {
    // Only an exact match with the new level counts, and at most one dialog: a mode, else an item,
    // else a stage.
    bool opened = false;
    if (level == Helper::getModeUnlockLevel(1) || level == Helper::getModeUnlockLevel(2)) {
        opened = openUnlocked("New_Mode_Appear", "新たなモード出現");
    }
    if (!opened) {
        for (int i = 0; i < Helper::getItemInfoNum(); ++i) {
            if (Helper::getItemInfo(i).unlockLevel == level) {
                opened = openUnlocked("New_Item_Appear", "新たなアイテム出現");
                break;
            }
        }
    }
    if (!opened) {
        for (int stage = 1; stage <= Helper::getMaxStage(); ++stage) {
            if (Helper::getStageUnlockLevel(stage) == level) {
                openUnlocked("New_Action_Appear", "新たなアクション出現");
                break;
            }
        }
    }
}

void ResultLayer::updateLevelMeter(int level, int maxLevel, float exp, float need) {
    if (bottomBar == nullptr) {
        return;
    }
    static_cast<engine::Label*>(bottomBar->getChildByTag(kLevelTag))->setString(format("Lv.%d", level));
    const bool below = level < maxLevel;
    const float width = below && need > 0.0f ? meterWidth * exp / need : meterWidth;
    engine::Node* fill = bottomBar->getChildByTag(kFillTag);
    fill->setContentSize({width, fill->getContentSize().height});
    const std::string text = below ? format("%s %s", LocalizedString("in", "あと"),
                                            Helper::addConma(static_cast<int>(need - exp)).c_str())
                                   : std::string(LocalizedString("MaxLevel", "最大レベルです"));
    static_cast<engine::Label*>(bottomBar->getChildByTag(kExpTextTag))->setString(text);
}

void ResultLayer::updateCoinLabel(std::int64_t n) {
    coinLabel->setString(Helper::addConma(static_cast<int>(std::min<std::int64_t>(n, kPurseCap))));
}

void ResultLayer::updateBonusLabel(int n) {
    bonusLabel->setString(captioned("BONUS", "ボーナス", n));
}

void ResultLayer::updateTotalLabel(int n) {
    totalLabel->setString(captioned("TOTAL", "合計", n));
}

void ResultLayer::makeFloatUps() {
    const std::string text = format("+ %d", coins);
    const engine::Vec2 places[] = {{visibleSize.width / 2.0f, 50.0f}, {visibleSize.width - 160.0f, 100.0f}};
    for (int tag = 1; tag <= 2; ++tag) {
        engine::Ref<engine::Label> label = screenLabel(text, 36.0f, kYellow, {0.5f, 0.5f}, places[tag - 1]);
        label->enableOutline(6);
        label->runAction(engine::Sequence::create(
            {engine::MoveBy::create(floatUpTime, {0.0f, 70.0f}), engine::RemoveSelf::create()}));
        addChild(label, 1000, tag);
    }
    floatUpsMade = true;
    Helper::playCoinP();
}

bool ResultLayer::countUp(int& frames, float step, float& shown, int exact, void (ResultLayer::*show)(int)) {
    // A step of 0 or less skips the phase at once.
    if (step <= 0.0f) {
        frames = 0;
        return false;
    }
    shown += step;
    (this->*show)(static_cast<int>(shown));
    if (--frames > 0) {
        return false;
    }
    (this->*show)(exact);
    return true;
}

void ResultLayer::update(float) {
    if (modals.isOpen()) {
        return;
    }
    if (unlockDialogOpened) {
        AdControl::showRectangleAd();
        unlockDialogOpened = false;
    }
    if (bonusFrames >= 1) {
        countUp(bonusFrames, bonusStep, bonusShown, bonus, &ResultLayer::updateBonusLabel);
        return;
    }
    if (totalFrames >= 1) {
        if (countUp(totalFrames, totalStep, totalShown, total, &ResultLayer::updateTotalLabel)) {
            newRecordLabel->setVisible(newRecord);
            shareMenu->setVisible(true);
        }
        return;
    }
    if (coinFrames >= 1) {
        if (!floatUpsMade) {
            makeFloatUps();
        }
        coinsShown += coinStep;
        updateCoinLabel(purseAfter + static_cast<std::int64_t>(coinsShown) - coins);
        --coinFrames;
        saveOrDisplayLevelAndExp(false, coinStep);
        if (coinFrames == 0) {
            updateLevelMeter(savedLevel, maxLevel, static_cast<float>(savedExp),
                             static_cast<float>(Helper::getMaxExpForMain(savedLevel)));
            updateCoinLabel(purseAfter);
        }
    }
    if (coinFrames < 1) {
        finished = true;
        unscheduleUpdate();
    }
}

bool ResultLayer::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 p = Helper::locationFromTouch(touch);
    if (finished && p.y > Helper::getHeaderH()) {
        finished = false;
        leaveResultForMainMenu();
    }
    return true;
}

void ResultLayer::twitter_button_pushed(engine::Node*) {
    Helper::playButton();
    const std::string best = Helper::addConma(total);
    const bool android = engine::Device::platform() == "android";
    const std::string text =
        android ? format("%s%s(%s)%s %s %s ", LocalizedString("share_string_0", "共有文0"), best.c_str(),
                         Helper::getModeName(mode), LocalizedString("share_string_1", "共有文1"),
                         Helper::getShareURL().c_str(), LocalizedString("hashtag", "ハッシュタグ"))
                : format("%s%s(%s)%s %s ", LocalizedString("share_string_0", "共有文0"), best.c_str(),
                         Helper::getModeName(mode), LocalizedString("share_string_1", "共有文1"),
                         Helper::getShareURL().c_str());
    AppPlatform::commonShare(text.c_str(), nullptr);
}

ResultLayer::Widgets ResultLayer::widgets() const {
    Widgets view;
    view.bonusLabel = bonusLabel;
    view.totalLabel = totalLabel;
    view.coinLabel = coinLabel;
    view.newRecordLabel = newRecordLabel;
    view.bottomBar = bottomBar;
    view.shareMenu = shareMenu;
    return view;
}
