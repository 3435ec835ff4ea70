// The puzzle screen's pictures, labels, bars and buttons around the board. Positions are design
// points; the board's top edge is boardY + 7 rows.
#include "puzzle/GameLayer.h"

#include "engine/core/Director.h"
#include "engine/io/DataFaults.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/InterstitialLayer.h"
#include "screens/Palette.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using engine::Color3;
using engine::Color4;
using engine::Vec2;

using palette::kBlack;
using palette::kWhite;
constexpr Color4 kBarFrame{248, 153, 11, 255};
constexpr Color4 kBarInner{0, 0, 0, 255};

engine::Ref<engine::Label> makeLabel(const std::string& text, float points, Color3 colour, Vec2 anchor,
                                     Vec2 position) {
    engine::Ref<engine::Label> label = engine::Label::create(text, Helper::getFontToUse(), points);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

// A block of text in a box 500 points wide, its lines wrapped and centred.
engine::Ref<engine::Label> makeTextBlock(const char* text, Vec2 position) {
    engine::Ref<engine::Label> label = engine::Label::create(text, Helper::getFontToUse(), 26.0f,
                                                             {500.0f, 0.0f}, engine::TextHAlignment::Center);
    label->setColor(kBlack);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    return label;
}

// A picture the board cannot do without: a missing one ends the building of the screen (the
// factory gives no scene, and the texture cache has named the file).
engine::Ref<engine::Sprite> picture(const char* name) {
    return engine::required(engine::Sprite::create(name), name);
}

engine::Ref<engine::ColorLayer> makeRect(Color4 colour, float w, float h, Vec2 position) {
    engine::Ref<engine::ColorLayer> rect = engine::ColorLayer::create(colour, w, h);
    rect->setPosition(position);
    return rect;
}

// A button of one picture, the pressed look tinted, inside a menu of its own at (0, 0).
engine::Ref<engine::Menu> makeButtonMenu(const char* picture, Vec2 buttonPosition,
                                         std::function<void()> action, engine::ImageButton** out) {
    // The pressed look is the same picture tinted (100, 100, 100).
    engine::Ref<engine::ImageButton> button = engine::required(engine::ImageButton::create(picture), picture);
    button->setPosition(buttonPosition);
    if (action) {
        button->setCallback([action = std::move(action)](engine::ImageButton*) { action(); });
    }
    if (out != nullptr) {
        *out = button.get();
    }
    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    menu->addChild(button);
    return menu;
}

} // namespace

void GameLayer::buildScreen() {
    const float w = visibleSize.width;
    const float boardTop = boardY + visibleRowNum * tileH;

    engine::Ref<engine::ColorLayer> fill = makeRect(palette::kSkyBlue, w, w + boardY + tileH, {0.0f, 0.0f});
    underBoard_[0] = fill.get();
    addChild(fill, 0);
    fill = makeRect(palette::kBrown, w, bottomMargin + 20.0f, {0.0f, 0.0f});
    underBoard_[1] = fill.get();
    addChild(fill, 20);

    const struct {
        const char* picture;
        float y;
    } backdrops[] = {{"ground.png", bottomMargin}, {"sky.png", boardTop + 20.0f}, {"cloud.png", boardTop}};
    for (const auto& backdrop : backdrops) {
        engine::Ref<engine::Sprite> sprite = picture(backdrop.picture);
        sprite->setAnchorPoint({0.0f, 0.0f});
        sprite->setPosition(0.0f, backdrop.y);
        addChild(sprite, 50);
    }

    // A plain picture, not a menu button: a menu would claim the press in the pause corner before
    // the layer's own listener, which is the one that acts on it.
    engine::Ref<engine::Sprite> pause = picture("pause_btn.png");
    pause->setAnchorPoint({0.5f, 0.5f});
    pause->setPosition(50.0f, visibleSize.height - 50.0f);
    pause->setVisible(false);
    pauseButton = pause.get();
    fromTop_.push_back(pauseButton);
    addChild(pause, 50);

    buildLabels();
    buildFlashes();
    buildBars();
    buildRunner();
    buildCountdown();
    buildHowToPlay();
    buildResultButton();
}

void GameLayer::buildLabels() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const float boardTop = boardY + visibleRowNum * tileH;

    engine::Ref<engine::Label> modeName =
        makeLabel(Helper::getModeName(mode), 32.0f, kBlack, {0.0f, 1.0f}, {10.0f, h - 94.0f});
    fromTop_.push_back(modeName.get());
    addChild(modeName, 50);

    scoreCaption = std::string(LocalizedString("SCORE", "スコア")) + ": ";
    coinCaption = std::string(LocalizedString("COINS", "取得コイン数")) + multiplierText + ": ";
    maxComboCaption = std::string(LocalizedString("MAX_COMBO", "最大コンボ数")) + ": ";
    engine::Ref<engine::Label> label =
        makeLabel(scoreCaption + "0", 40.0f, kBlack, {1.0f, 1.0f}, {w - 20.0f, h - 10.0f});
    scoreLabel = label.get();
    fromTop_.push_back(label.get());
    addChild(label, 50);

    label = makeLabel(coinCaption + "0", 26.0f, kBlack, {1.0f, 1.0f}, {w - 20.0f, h - 70.0f});
    coinLabel = label.get();
    fromTop_.push_back(label.get());
    addChild(label, 50);

    label = makeLabel(maxComboCaption + "0", 26.0f, kBlack, {1.0f, 1.0f}, {w - 20.0f, h - 110.0f});
    maxComboLabel = label.get();
    fromTop_.push_back(label.get());
    addChild(label, 50);

    addChild(makeLabel("Time", 30.0f, kBlack, {0.5f, 1.0f}, {346.0f, boardTop + 84.0f}), 50);
    label = makeLabel(std::to_string(static_cast<int>(std::ceil(timeLeft))), 40.0f, kBlack, {0.5f, 1.0f},
                      {346.0f, boardTop + 46.0f});
    timeLabel = label.get();
    addChild(label, 50);

    label = makeLabel(std::to_string(0) + "/" + std::to_string(coinStep), 26.0f, kBlack, {0.5f, 1.0f},
                      {70.0f, boardTop + 34.0f});
    coinStepLabel = label.get();
    addChild(label, 50);

    label = makeLabel(std::to_string(combo) + " combo", 26.0f, kBlack, {0.5f, 1.0f}, {0.0f, 0.0f});
    label->setVisible(false);
    comboLabel = label.get();
    addChild(label, 30);
}

void GameLayer::buildFlashes() {
    const float w = visibleSize.width;
    const float boardHeight = visibleRowNum * tileH;

    engine::Ref<engine::ColorLayer> flash =
        makeRect({255, 0, 0, 255}, w, 80.0f + boardHeight, {0.0f, boardY - 40.0f});
    flash->setVisible(false);
    redFlash = flash.get();
    addChild(flash, 5);

    flash = makeRect({255, 255, 0, 255}, tileW, boardHeight, {0.0f, 0.0f});
    flash->setVisible(false);
    lightningFlash = flash.get();
    addChild(flash, 5);
    for (engine::ColorLayer*& column : lightningFlashes) {
        flash = makeRect({255, 255, 0, 255}, tileW, boardHeight, {0.0f, 0.0f});
        flash->setVisible(false);
        column = flash.get();
        addChild(flash, 5);
    }

    flash = makeRect({250, 162, 14, 255}, w, redRunner ? 2.0f * tileH : tileH, {0.0f, boardY});
    flash->setVisible(false);
    rowFlash = flash.get();
    addChild(flash, 5);
}

void GameLayer::buildBars() {
    const float boardTop = boardY + visibleRowNum * tileH;

    // Each bar sits in a black well inside an orange frame; the bar itself grows from the left.
    const auto addBar = [this, boardTop](float x, float innerWidth, float width, Color4 colour) {
        engine::Ref<engine::ColorLayer> frame =
            makeRect(kBarFrame, innerWidth + 10.0f, 24.0f, {x, boardTop + 10.0f});
        engine::Ref<engine::ColorLayer> well = makeRect(kBarInner, innerWidth, 14.0f, {5.0f, 5.0f});
        engine::Ref<engine::ColorLayer> bar = makeRect(colour, width, 14.0f, {0.0f, 0.0f});
        engine::ColorLayer* borrowed = bar.get();
        well->addChild(bar, 1);
        frame->addChild(well);
        addChild(frame, 50);
        return borrowed;
    };
    const float coinWidth =
        static_cast<float>(totalDelNum % coinStep) * 160.0f / static_cast<float>(coinStep);
    coinBar = addBar(140.0f, 160.0f, coinWidth, {0, 0, 255, 255});
    timeBar = addBar(386.0f, 240.0f, timeLeft * 240.0f / playTime, {255, 0, 0, 255});
}

bool GameLayer::buildRunner() {
    engine::Ref<TileSprite> sprite =
        animatedTile(redRunner ? "chara_running_red_%d.png" : "chara_running_%d.png", 0, 5);
    if (!sprite) {
        return false;
    }
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setPosition(runnerHome);
    runner = sprite.get();
    addChild(sprite, 100);
    return true;
}

void GameLayer::buildCountdown() {
    const float w = visibleSize.width;
    constexpr float bandHeight = 120.0f;

    engine::Ref<engine::Node> band =
        seeThroughBand({100, 100, 100, 150}, w, bandHeight, {0.0f, bottomMargin + 390.0f});
    countdownBand = band.get();
    addChild(band, 100);

    engine::Ref<engine::Label> label =
        makeLabel("3", 100.0f, kWhite, {0.5f, 0.5f}, {w / 2.0f, bandHeight / 2.0f});
    // The band is a pale see-through grey over a bright board: white alone hardly shows on it.
    label->enableOutline(kCountdownOutline);
    label->setVisible(false);
    countLabel = label.get();
    band->addChild(label, 1);

    label = makeLabel("START!", 72.0f, kWhite, {0.5f, 0.5f}, {1.5f * w, bandHeight / 2.0f});
    label->enableOutline(kCountdownOutline);
    label->setVisible(false);
    startLabel = label.get();
    band->addChild(label, 1);
}

void GameLayer::buildHowToPlay() {
    const float w = visibleSize.width;

    engine::Ref<engine::Sprite> panel = picture("how_to_play.png");
    panel->setAnchorPoint({0.5f, 0.0f});
    panel->setPosition(w / 2.0f, boardY + 20.0f);
    howToPlayPanel = panel.get();
    addChild(panel, 50);

    char wayToErase[512];
    std::snprintf(wayToErase, sizeof wayToErase, "%s%d%s", LocalizedString("way_to_erase_1", "消し方1"),
                  groupSize, LocalizedString("way_to_erase_2", "消し方2"));
    panel->addChild(makeTextBlock(wayToErase, {284.0f, 518.0f}), 1);

    char picture[64];
    std::snprintf(picture, sizeof picture, "how_to_play_%d.png", mode);
    engine::Ref<engine::Sprite> example = ::picture(picture);
    example->setPosition(284.0f, 388.0f);
    panel->addChild(example, 1);

    panel->addChild(makeTextBlock(LocalizedString("handle_ring", "リング操作"), {284.0f, 234.0f}), 1);
    panel->addChild(makeButtonMenu(
                        "button_plane.png", {284.0f, 60.0f}, [this] { howtoplay_ok(); }, nullptr),
                    1);
    panel->addChild(makeLabel("OK", 32.0f, kBlack, {0.5f, 1.0f}, {284.0f, 76.0f}), 2);

    engine::Ref<engine::Node> holder = engine::Node::create();
    holder->setPosition(w / 2.0f, bottomMargin + 200.0f);
    holder->addChild(makeButtonMenu(
        "button_m.png", {0.0f, 0.0f}, [this] { show_howtoplay(); }, nullptr));
    holder->addChild(makeLabel(LocalizedString("How_to_Play", "あそび方を見る"), 32.0f, kBlack, {0.5f, 1.0f},
                               {0.0f, 16.0f}));
    howToPlayButton = holder.get();
    addChild(holder, 50);

    // The panel is shown for a mode's first few rounds; the band and the button take its place
    // otherwise. needHelp counts the showing, so it is asked exactly once.
    const bool help = Helper::needHelp(mode);
    howToPlayPanel->setVisible(help);
    countdownBand->setVisible(!help);
    howToPlayButton->setVisible(!help);
}

void GameLayer::buildResultButton() {
    engine::ImageButton* button = nullptr;
    engine::Ref<engine::Node> holder = engine::Node::create();
    holder->setPosition(visibleSize.width / 2.0f, -300.0f);
    holder->addChild(makeButtonMenu(
        "end_button.png", {0.0f, 0.0f}, [this] { push_result(); }, &button));
    const engine::Size size = button->getContentSize();
    button->addChild(makeLabel(LocalizedString("RESULT", "結果確認"), 32.0f, kBlack, {0.5f, 0.5f},
                               {size.width / 2.0f, size.height / 2.0f}));
    resultButton = holder.get();
    addChild(holder, 50);
}

engine::Ref<engine::Scene> GameLayer::relayOut() {
    const engine::Size now = engine::Director::instance().visibleSize();
    const float margin = (now.height - 960.0f) * 0.5f;
    const float rise = margin - bottomMargin;
    const float topRise = now.height - visibleSize.height;
    // Moving tiles step from where they are towards cells of the board, and the result button
    // rises towards the bottom margin, frame by frame: moved with the board, they go on as they
    // would have at this height.
    for (const engine::Ref<engine::Node>& child : children()) {
        engine::Node* node = child.get();
        const bool top = std::find(fromTop_.begin(), fromTop_.end(), node) != fromTop_.end();
        const bool under = std::find(underBoard_.begin(), underBoard_.end(), node) != underBoard_.end();
        if (under) {
            const engine::Size size = node->getContentSize();
            node->setContentSize({size.width, size.height + rise});
        } else if (node->getTag() != InterstitialLayer::kTag) {
            node->setPositionY(node->getPositionY() + (top ? topRise : rise));
        }
    }
    visibleSize = now;
    bottomMargin = margin;
    boardY += rise;
    runnerHome.y += rise;
    touchStart.y += rise;
    relayPanel(*this);
    return {};
}

GameLayer::Widgets GameLayer::widgets() const {
    Widgets view;
    view.scoreLabel = scoreLabel;
    view.coinLabel = coinLabel;
    view.maxComboLabel = maxComboLabel;
    view.timeLabel = timeLabel;
    view.timeBar = timeBar;
    view.coinBar = coinBar;
    view.coinStepLabel = coinStepLabel;
    view.comboLabel = comboLabel;
    view.pauseButton = pauseButton;
    view.redFlash = redFlash;
    view.lightningFlash = lightningFlash;
    for (std::size_t i = 0; i < lightningFlashes.size(); ++i) {
        view.lightningFlashes[i] = lightningFlashes[i];
    }
    view.rowFlash = rowFlash;
    view.runner = runner;
    view.countdownBand = countdownBand;
    view.countLabel = countLabel;
    view.startLabel = startLabel;
    view.howToPlayPanel = howToPlayPanel;
    view.howToPlayButton = howToPlayButton;
    view.resultButton = resultButton;
    return view;
}
