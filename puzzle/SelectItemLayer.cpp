// Item selection: the header, the items bought or unlocked, the mode buttons and the start of a round.
#include "puzzle/SelectItemLayer.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "screens/InterstitialLayer.h"
#include "screens/MainMenuHandOver.h"
#include "screens/MenuAds.h"
#include "screens/ModalLayer.h"
#include "screens/Navigation.h"
#include "screens/Palette.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using palette::kBlack;
using palette::kBrown;
constexpr float kFrameDelay = 0.07f;
// The red bomb (5) and red lightning (6) only work with their plain item (1, 2).
constexpr struct {
    int red;
    int plain;
} kPairs[] = {{5, 1}, {6, 2}};

template <typename... Args> std::string format(const char* pattern, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// The item's picture: a frame animation for an animated item, else its still picture.
engine::Ref<engine::Sprite> itemIcon(const ItemInfo& info) {
    if (!info.animated) {
        return engine::Sprite::create(info.image);
    }
    std::vector<engine::Ref<engine::SpriteFrame>> frames;
    for (int n = info.firstFrame; n <= info.lastFrame; ++n) {
        const std::string name = info.image + std::to_string(n) + info.imageSuffix;
        engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
        if (frame == nullptr) {
            return {};
        }
        frames.emplace_back(frame);
    }
    if (frames.empty()) {
        return {};
    }
    engine::Ref<engine::Sprite> icon = engine::Sprite::createWithSpriteFrame(frames.front().get());
    icon->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::create(std::move(frames), kFrameDelay))));
    return icon;
}

} // namespace

engine::Ref<engine::Scene> SelectItemLayer::createScene() {
    engine::Ref<SelectItemLayer> layer = create();
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<SelectItemLayer> SelectItemLayer::create() {
    engine::Ref<SelectItemLayer> layer = engine::makeRef<SelectItemLayer>();
    if (!layer->init()) {
        return {};
    }
    return layer;
}

SelectItemLayer::SelectItemLayer() : idle(*this), modals(*this) {}

SelectItemLayer::~SelectItemLayer() = default;

bool SelectItemLayer::init() {
    // The shell and the tests find the running screen by this name.
    setName("SelectItemLayer");
    idle.reset();
    arrowCounter = -1;
    arrowPeriod = 50;
    modals.setChoiceHandler([this](int, int) { idle.reset(); });

    const engine::Size visible = engine::Director::instance().visibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const float bottomMargin = (h - 960.0f) * 0.5f;
    const float hh = Helper::getHeaderH();
    const float db = Helper::getDownBlank();

    addChild(screenRect({125, 213, 250, 255}, w, h, {0.0f, 0.0f}, {0.0f, 0.0f}), 0);
    if (!buildHeader(w, h, hh) || !buildItems(w, h, hh, bottomMargin) || !buildModes(w, db)) {
        return false;
    }

    schedule(&SelectItemLayer::checkSleep, IdleWatch::kCheckInterval);

    if (Helper::isFirstPlay(0)) {
        engine::Ref<engine::Sprite> arrow = engine::Sprite::create("arrow_d.png");
        if (!arrow) {
            return false;
        }
        arrow->setPosition(w * 0.17f, db + 270.0f);
        addChild(arrow, 999, kArrowTag);
        arrowCounter = 0;
        scheduleUpdate();
    }

    touchListener_ = engine::TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    touchListener_->onTouchMoved = [this](const engine::Touch&) { idle.reset(); };
    touchListener_->onTouchEnded = [this](const engine::Touch&) { idle.reset(); };
    touchListener_->onTouchCancelled = [this](const engine::Touch&) { idle.reset(); };
    engine::Director::instance().events().addListener(touchListener_, this);
    keyListener_ = engine::KeyListener::create();
    keyListener_->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    engine::Director::instance().events().addListener(keyListener_, this);

    menu_ads::enterMenu();
    return true;
}

bool SelectItemLayer::buildHeader(float w, float h, float hh) {
    engine::Ref<engine::ColorLayer> header = screenRect(kBrown, w, hh, {0.0f, 1.0f}, {0.0f, h});
    addChild(header, 10);
    engine::Ref<engine::Sprite> picture = engine::Sprite::create("menu_header.png");
    if (!picture) {
        return false;
    }
    picture->setPosition(w / 2.0f, hh / 2.0f);
    header->addChild(picture, 0);
    header->addChild(screenLabel(LocalizedString("PuzzleStage", "パズルステージ"), 30.0f, kBlack,
                                 {0.5f, 0.5f}, {w * 0.25f, hh * 0.75f}),
                     1);
    shownCoins = Helper::getCurrentCoin();
    engine::Ref<engine::Label> coins = screenLabel(Helper::addConma(shownCoins), 36.0f, kBlack, {0.5f, 0.5f},
                                                   {w * 0.75f + 20.0f, hh * 0.75f});
    coinLabel = coins.get();
    header->addChild(coins, 1);

    const int level = Helper::getMainLevel();
    const int exp = Helper::getMainExp();
    const int need = Helper::getMaxExpForMain(level);
    const bool top = level >= Helper::getMaxLevelForMain();
    header->addChild(screenLabel(format("Lv.%d", level), 34.0f, kBlack, {0.0f, 0.5f}, {15.0f, 30.0f}), 0);
    header->addChild(screenRect({166, 166, 166, 255}, 322.0f, 32.0f, {0.0f, 0.5f}, {120.0f, 30.0f}), 0);
    header->addChild(screenRect({255, 255, 255, 255}, 310.0f, 20.0f, {0.0f, 0.5f}, {126.0f, 30.0f}), 1);
    const float fill = top || need < 1 ? 310.0f : static_cast<float>(exp) / static_cast<float>(need) * 310.0f;
    header->addChild(screenRect({100, 205, 255, 255}, fill, 20.0f, {0.0f, 0.5f}, {126.0f, 30.0f}), 2);
    const std::string next =
        top ? std::string(LocalizedString("MaxLevel", "最大レベルです"))
            : format("%s %s", LocalizedString("in", "あと"), Helper::addConma(need - exp).c_str());
    header->addChild(screenLabel(next, 34.0f, kBlack, {0.0f, 0.5f}, {120.0f + 322.0f + 5.0f, 30.0f}), 0);

    engine::Ref<engine::Menu> back = screenButtonMenu(
        "back_button.png", {0.0f, 1.0f}, {3.0f, h - hh - 3.0f},
        [this](engine::ImageButton* sender) { back_pushed(sender); }, &backButton);
    if (!back) {
        return false;
    }
    addChild(back, 1);
    return true;
}

bool SelectItemLayer::buildItems(float w, float h, float hh, float bottomMargin) {
    const float backY = backButton->getPositionY() - backButton->getContentSize().height / 2.0f;
    engine::Ref<engine::Sprite> frame = engine::Sprite::create("label_frame.png");
    if (!frame) {
        return false;
    }
    frame->setPosition(w / 2.0f, backY - bottomMargin);
    const engine::Size frameSize = frame->getContentSize();
    frame->addChild(screenLabel(LocalizedString("SelectItem", "アイテム選択"), 32.0f, kBlack, {0.5f, 0.5f},
                                {frameSize.width / 2.0f, frameSize.height / 2.0f}));
    addChild(frame, 1);

    engine::Ref<engine::Label> description =
        screenLabel(LocalizedString("Touch_items_to_use", "使いたいアイテムをタッチして下さい"), 28.0f,
                    kBlack, {0.5f, 1.0f}, {w / 2.0f, h - hh - 110.0f - bottomMargin});
    descriptionLabel = description.get();
    descriptionTop = h - hh - 110.0f - bottomMargin;
    descriptionCeiling = backY - bottomMargin - frameSize.height / 2.0f - 5.0f;
    addChild(description, 1);

    engine::Ref<engine::Sprite> focus = engine::Sprite::create("item_btn_focus.png");
    if (!focus) {
        return false;
    }
    focus->setVisible(false);
    focusFrame = focus.get();
    addChild(focus, 1);

    itemCount = Helper::getItemInfoNum();
    const int level = Helper::getMainLevel();
    const float j = h - hh - 230.0f - bottomMargin;
    gridTop = j + focus->getContentSize().height / 2.0f;
    gridBottom = gridTop - 300.0f;
    for (int i = 0; i < itemCount && i < kItemCount; ++i) {
        const ItemInfo info = Helper::getItemInfo(i);
        const engine::Vec2 at{60.0f + (static_cast<float>(i % 4) + 0.5f) * (w - 120.0f) / 4.0f,
                              j - 150.0f * static_cast<float>(i / 4)};
        engine::Ref<engine::Sprite> plate = engine::Sprite::create("item_btn.png");
        engine::Ref<engine::Sprite> mark = engine::Sprite::create("item_btn_selected.png");
        engine::Ref<engine::Sprite> icon = itemIcon(info);
        engine::Ref<engine::Sprite> lock = engine::Sprite::create("lock_item.png");
        engine::Ref<engine::Sprite> coin = engine::Sprite::create("coin_icon_s.png");
        if (!plate || !mark || !icon || !lock || !coin) {
            return false;
        }
        const auto index = static_cast<std::size_t>(i);
        for (engine::Sprite* sprite : {plate.get(), mark.get(), icon.get(), lock.get()}) {
            sprite->setPosition(at);
        }
        mark->setVisible(false);
        lock->setVisible(level < info.unlockLevel);
        lock->setTag(info.unlockLevel);
        itemButtons[index] = plate.get();
        selectedMarks[index] = mark.get();
        locks[index] = lock.get();
        addChild(plate, 1);
        addChild(mark, 1);
        addChild(icon, 2);
        addChild(lock, 3);
        if (lock->isVisible()) {
            addChild(screenLabel(format("Lv.%d〜", info.unlockLevel), 26.0f, kBlack, {0.5f, 1.0f},
                                 {at.x, at.y - 60.0f}),
                     1);
        } else {
            coin->setAnchorPoint({1.0f, 1.0f});
            coin->setPosition(at.x - 40.0f, at.y - 60.0f);
            addChild(coin, 1);
            addChild(screenLabel(Helper::addConma(info.price), 26.0f, kBlack, {0.0f, 1.0f},
                                 {at.x - 35.0f, at.y - 60.0f}, engine::TextHAlignment::Left),
                     1);
        }
    }
    return true;
}

bool SelectItemLayer::buildModes(float w, float db) {
    engine::Ref<engine::Sprite> ground = engine::Sprite::create("ground.png");
    if (!ground) {
        return false;
    }
    const float groundH = ground->getContentSize().height;
    ground->setAnchorPoint({0.0f, 0.0f});
    ground->setPosition(0.0f, db + 260.0f - groundH + 5.0f);
    addChild(ground, 2);
    engine::Ref<engine::ColorLayer> earth =
        screenRect(kBrown, w, db + 260.0f - groundH + 10.0f, {0.0f, 0.0f}, {0.0f, 0.0f});
    addChild(earth, 3);

    const char* names[] = {LocalizedString("Group_of_3", "３塊モード"),
                           LocalizedString("Group_of_4", "４塊モード"),
                           LocalizedString("Group_of_5", "５塊モード")};
    const int level = Helper::getMainLevel();
    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        engine::Ref<engine::ImageButton> button = engine::ImageButton::create(
            "game_start_button.png", {}, [this](engine::ImageButton* sender) { start_pushed(sender); });
        engine::Ref<engine::Sprite> lock = engine::Sprite::create("lock.png");
        if (!button || !lock) {
            return false;
        }
        button->setTag(i);
        button->setPosition(static_cast<float>(2 * i + 1) / 6.0f * w, db + 130.0f);
        const engine::Size size = button->getContentSize();
        button->addChild(screenLabel(format("%s\n%s", names[i], LocalizedString("START", "スタート")), 32.0f,
                                     kBlack, {0.5f, 1.0f}, {size.width / 2.0f, size.height - 10.0f}));
        // What sits low on the button stands on its face, above the darker lip of its foot.
        const engine::Rect face = buttonFace(size);
        const int unlock = Helper::getModeUnlockLevel(i);
        if (level < unlock) {
            engine::Ref<engine::Label> needed =
                screenLabel(format("Lv.%d〜", unlock), 32.0f, kBlack, {0.5f, 1.0f}, {});
            // The lock's top is at half height unless the level under it would then reach the lip.
            const float lockH = lock->getContentSize().height;
            const float lockTop =
                std::max(size.height / 2.0f, face.minY() + needed->getContentSize().height + 5.0f + lockH);
            lock->setAnchorPoint({0.5f, 1.0f});
            lock->setPosition(size.width / 2.0f, lockTop);
            const float lockBottom = lockTop - lockH;
            button->addChild(lock);
            needed->setPosition(size.width / 2.0f, lockBottom - 5.0f);
            fitLabel(*needed, face.size.width, lockBottom - 5.0f - face.minY());
            button->addChild(needed);
            button->setEnabled(false);
        } else {
            engine::Ref<engine::Label> best =
                screenLabel(Helper::addConma(Helper::getSavedHighScore(i)), 28.0f, kBlack, {0.5f, 0.0f},
                            {size.width / 2.0f, face.minY()});
            fitOnButton(*best, size);
            const float bestTop = face.minY() + best->getContentSize().height;
            button->addChild(best);
            engine::Ref<engine::Label> title = screenLabel(LocalizedString("BEST", "最高記録"), 32.0f, kBlack,
                                                           {0.5f, 0.0f}, {size.width / 2.0f, bestTop + 5.0f});
            fitLabel(*title, face.size.width);
            button->addChild(title);
        }
        modeButtons[static_cast<std::size_t>(i)] = button.get();
        menu->addChild(button);
    }
    earth->addChild(menu, 1);
    return true;
}

void SelectItemLayer::update(float) {
    engine::Node* arrow = getChildByTag(kArrowTag);
    if (arrow == nullptr) {
        return;
    }
    arrowCounter = arrowCounter < arrowPeriod ? arrowCounter + 1 : 1;
    arrow->setPositionY(arrow->getPositionY() + (arrowCounter <= arrowPeriod / 2 ? 2.0f : -2.0f));
}

bool SelectItemLayer::onTouchBegan(const engine::Touch& touch) {
    idle.reset();
    const engine::Vec2 p = Helper::locationFromTouch(touch);
    const float w = getContentSize().width;
    if (gridBottom < p.y && p.y < gridTop && 60.0f < p.x && p.x < w - 60.0f) {
        int index = static_cast<int>(std::floor((p.x - 60.0f) / ((w - 120.0f) * 0.25f)));
        if (itemCount >= 5 && p.y < gridBottom + (gridTop - gridBottom) / 2.0f) {
            index += 4;
        }
        if (index >= 0 && index < itemCount) {
            select_item(index);
        }
    }
    return true;
}

void SelectItemLayer::onKeyPressed(engine::KeyCode key) {
    idle.reset();
    // The dialog has no key handling of its own, so its owner holds the back key while it stands.
    if (key == engine::KeyCode::Back && !idle.hasPanel() && !modals.isOpen()) {
        back_pushed(nullptr);
    }
}

void SelectItemLayer::openDialog(const char* title, const char* text) {
    modals.open(ModalLayer::create(kDialogKind, title, text, {"OK"}));
}

void SelectItemLayer::showCoins() {
    coinLabel->setString(Helper::addConma(shownCoins));
}

bool SelectItemLayer::isSelected(int index) const {
    return index >= 0 && index < kItemCount && selectedMarks[static_cast<std::size_t>(index)]->isVisible();
}

std::vector<int> SelectItemLayer::selectedItems() const {
    std::vector<int> items;
    for (int i = 0; i < itemCount && i < kItemCount; ++i) {
        if (isSelected(i)) {
            items.push_back(i);
        }
    }
    return items;
}

void SelectItemLayer::placeDescription() {
    // Two lines do not fit between the given top and the focus frame on the grid's first row: the
    // text rises as far as the title frame allows and only then shrinks.
    constexpr float kGap = 4.0f;
    constexpr float kSide = 10.0f;
    descriptionLabel->setScale(1.0f);
    const float floor = gridTop + kGap;
    const float needed = descriptionLabel->getContentSize().height;
    const float top = std::max(descriptionTop, std::min(descriptionCeiling, floor + needed));
    descriptionLabel->setPositionY(top);
    const float width = engine::Director::instance().visibleSize().width - 2.0f * kSide;
    fitLabel(*descriptionLabel, width, top - floor);
}

void SelectItemLayer::select_item(int index) {
    if (index < 0 || index >= itemCount || index >= kItemCount) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    const ItemInfo info = Helper::getItemInfo(index);
    focusOn(index);

    if (isSelected(index)) {
        Helper::playSelect();
        itemButtons[i]->setVisible(true);
        selectedMarks[i]->setVisible(false);
        shownCoins += info.price;
        showCoins();
    } else if (!locks[i]->isVisible()) {
        if (shownCoins < info.price) {
            openDialog("", LocalizedString("No_enough_coins", "コインが足りません"));
        } else {
            Helper::playSelect();
            shownCoins -= info.price;
            selectedMarks[i]->setVisible(true);
            itemButtons[i]->setVisible(false);
            showCoins();
        }
    } else if (!modals.isOpen()) {
        const std::string text =
            format("%s%d%s", LocalizedString("To_Unlock_1", "ロック解除条件1"), locks[i]->getTag(),
                   LocalizedString("To_Unlock_2", "ロック解除条件2"));
        openDialog(LocalizedString("Locked", "ロックされています"), text.c_str());
    }
}

void SelectItemLayer::focusOn(int index) {
    const auto i = static_cast<std::size_t>(index);
    // The frame is as tall as a row of the grid and rings the item with its price under it: centred
    // on the item alone it would cut through the price above it and the item's own.
    constexpr float kFocusDrop = 15.0f;
    focusFrame->setPosition(itemButtons[i]->getPosition() - engine::Vec2{0.0f, kFocusDrop});
    focusFrame->setVisible(true);
    descriptionLabel->setString(Helper::getItemInfo(index).description);
    placeDescription();
    focused_ = index;
}

engine::Ref<engine::Scene> SelectItemLayer::relayOut() {
    engine::Ref<SelectItemLayer> again = create();
    if (!again) {
        return {};
    }
    again->keepChoicesOf(*this);
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(again);
    return withPanelOf(*this, std::move(scene));
}

void SelectItemLayer::keepChoicesOf(const SelectItemLayer& old) {
    for (int index : old.selectedItems()) {
        const auto i = static_cast<std::size_t>(index);
        selectedMarks[i]->setVisible(true);
        itemButtons[i]->setVisible(false);
        shownCoins -= Helper::getItemInfo(index).price;
    }
    showCoins();
    if (old.focused_ >= 0 && old.focused_ < itemCount) {
        focusOn(old.focused_);
    }
}

void SelectItemLayer::start_pushed(engine::Node* sender) {
    idle.reset();
    Helper::playButton();
    const std::vector<int> items = selectedItems();
    for (const auto& pair : kPairs) {
        if (isSelected(pair.red) && !isSelected(pair.plain)) {
            if (!modals.isOpen()) {
                openDialog("", LocalizedString("use_both_item", "両方のアイテムを選択"));
            }
            return;
        }
    }
    const int mode = sender != nullptr ? sender->getTag() : 0;
    engine::Ref<engine::Scene> round = navigation().puzzleRound(mode, items);
    if (!round) {
        // Counted as a screen that could not be built; this one stays.
        engine::Director::instance().replaceScene(nullptr);
        return;
    }
    unschedule(&SelectItemLayer::checkSleep);
    engine::Director::instance().replaceScene(round, kSceneFadeSeconds);
}

void SelectItemLayer::back_pushed(engine::Node*) {
    idle.reset();
    Helper::playButton();
    if (replaceWithMainMenu()) {
        unschedule(&SelectItemLayer::checkSleep);
    }
}

void SelectItemLayer::checkSleep(float dt) {
    if (idle.checkSleep(dt, modals.isOpen())) {
        enterForeground();
    }
}

void SelectItemLayer::enterForeground() {
    InterstitialLayer::addTo(*this, InterstitialLayer::Resume);
}

SelectItemLayer::Widgets SelectItemLayer::widgets() const {
    Widgets view;
    view.coinLabel = coinLabel;
    view.focusFrame = focusFrame;
    for (std::size_t i = 0; i < itemButtons.size(); ++i) {
        view.itemButtons[i] = itemButtons[i];
    }
    for (std::size_t i = 0; i < selectedMarks.size(); ++i) {
        view.selectedMarks[i] = selectedMarks[i];
    }
    for (std::size_t i = 0; i < locks.size(); ++i) {
        view.locks[i] = locks[i];
    }
    view.descriptionLabel = descriptionLabel;
    for (std::size_t i = 0; i < modeButtons.size(); ++i) {
        view.modeButtons[i] = modeButtons[i];
    }
    view.backButton = backButton;
    return view;
}
