// The action stage's creation: the map, the runner, the screen around them and the intro.
#include "action/CoinGetLayer.h"

#include "action/StageMap.h"
#include "app/bridge/AdControl.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/TouchListener.h"
#include "engine/io/DataFaults.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"
#include "screens/Palette.h"
#include "screens/Screen.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cmath>
#include <cstdio>

namespace {

using engine::Color3;
using engine::Color4;
using engine::Vec2;

using palette::kBlack;
using palette::kWhite;
constexpr int kOutline = 6;
constexpr float kRunFrameDelay = 0.07f;

engine::Ref<engine::Label> makeLabel(const std::string& text, float points, Color3 colour, Vec2 anchor,
                                     Vec2 position, int outline = 0) {
    engine::Ref<engine::Label> label = engine::Label::create(text, Helper::getFontToUse(), points);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    if (outline > 0) {
        label->enableOutline(outline);
    }
    return label;
}

engine::Ref<engine::Sprite> makePicture(const char* file, Vec2 anchor, Vec2 position) {
    engine::Ref<engine::Sprite> sprite = engine::Sprite::create(file);
    if (sprite) {
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
    }
    return sprite;
}

// A picture button whose pressed look is the picture tinted, with a centred caption.
engine::Ref<engine::ImageButton> makeButton(const char* picture, Vec2 position, const char* caption,
                                            std::function<void()> action) {
    engine::Ref<engine::ImageButton> button = engine::ImageButton::create(picture);
    if (!button) {
        return button;
    }
    button->setPosition(position);
    button->setCallback([action = std::move(action)](engine::ImageButton*) { action(); });
    if (caption != nullptr) {
        const engine::Size size = button->getContentSize();
        button->addChild(makeLabel(caption, 32.0f, kBlack, {0.5f, 0.5f}, {size.width / 2, size.height / 2}),
                         1);
    }
    return button;
}

std::string format(const char* pattern, const char* text, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, text, n);
    return buffer;
}

} // namespace

engine::Ref<engine::Scene> CoinGetLayer::sceneWithInt(int stage) {
    engine::Ref<CoinGetLayer> layer = createWithInt(stage);
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<CoinGetLayer> CoinGetLayer::createWithInt(int stage) {
    engine::Ref<CoinGetLayer> layer = engine::makeRef<CoinGetLayer>();
    if (!layer->initWithInt(stage)) {
        return {};
    }
    return layer;
}

CoinGetLayer::~CoinGetLayer() = default;

void CoinGetLayer::onExit() {
    // The accelerometer runs only while a stage is on screen; a stage fading in keeps it on.
    engine::Scene* next = engine::Director::instance().runningScene();
    const bool anotherStage = next != nullptr && !next->children().empty() &&
                              next->children().front().get() != this &&
                              dynamic_cast<CoinGetLayer*>(next->children().front().get()) != nullptr;
    if (!anotherStage) {
        engine::Director::instance().events().setAccelerometerEnabled(false);
    }
    engine::Layer::onExit();
}

bool CoinGetLayer::initWithInt(int stage) {
    setName("CoinGetLayer");
    Helper::stopBGM();
    Helper::playActionBGM();

    this->stage = stage;
    visibleSize = engine::Director::instance().visibleSize();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    seMuted = Helper::checkMuteSe();
    marginY = (h - 960.0f) * 0.5f;
    coins = 0;
    timeLeft = Helper::getStagePlayTime(stage);
    tiltMode = Helper::isTiltToMove();
    leftTouch = kNoTouch;
    rightTouch = kNoTouch;
    timeOver = false;
    jumpSpeed = runner::kJumpSpeed;
    rightLine = w - runner::kRightLineInset;
    leftLine = runner::kLeftLine;
    topLine = h - runner::kTopLineInset;
    bottomLine = runner::kBottomLine;
    startX = runner::kStartX;
    tiltValue = 0.0f;
    controlHeight = runner::kFloorY;
    jumpRequest = false;
    mapBaseY = runner::kFloorY;
    maxJumps = runner::kMaxJumps;
    jumpCount = 0;
    intro = true;
    frameCounter = 0;
    lastCountdownSecond = 3;
    endDelay = 1.0f;

    buildIntro();
    buildScreen();
    buildLabels();
    buildHowToPlay();
    if (!loadMap()) {
        return false;
    }
    showInputMode();
    if (!buildRunner()) {
        engine::DataFaults::report("chara_running.plist",
                                   "stage " + std::to_string(stage) +
                                       ": the runner's frames chara_running_0..5.png are not loaded");
        return false;
    }
    placeStart();

    timeOver = false;
    if (Helper::isFirstPlay(1)) {
        Helper::finishFirstPlay(1);
    }

    schedule(&CoinGetLayer::startGame);
    registerInput();

    AdControl::hideFooterAd();
    AdControl::hideRectangleAd();
    return true;
}

engine::Ref<engine::Scene> CoinGetLayer::relayOut() {
    const engine::Size now = engine::Director::instance().visibleSize();
    const float topRise = now.height - visibleSize.height;
    const float margin = (now.height - 960.0f) * 0.5f;
    const float rise = margin - marginY;
    followTop(fromTop_, upToTop_, topRise);
    for (engine::Node* node : {countdownBand, static_cast<engine::Node*>(howToPlayPanel), changeModeArea}) {
        if (node != nullptr) {
            node->setPositionY(node->getPositionY() + rise);
        }
    }
    marginY = margin;
    topLine += topRise;
    // The map and the runner stay where they are over the control strip, but for the lift of a
    // map too short to reach the top, which a start at this height has as much more (or less) of.
    const bool low = startsLow(stage);
    const float rows = map->getMapSize().height;
    const runner::Start before = runner::startOf(low, tileHeight, rows, visibleSize.height);
    const runner::Start after = runner::startOf(low, tileHeight, rows, now.height);
    const float lift = after.state.mapY - before.state.mapY;
    map->setPositionY(map->getPositionY() + lift);
    runner->setPositionY(runner->getPositionY() + lift);
    mapBaseY = after.mapBaseY;
    visibleSize = now;
    relayPanel(*this);
    return {};
}

bool CoinGetLayer::loadMap() {
    std::string fault;
    engine::Ref<engine::TileMap> loaded = loadStageMap(stageMapFile(stage), fault);
    if (!loaded) {
        engine::DataFaults::report(stageMapFile(stage), "stage " + std::to_string(stage) + ": " + fault);
        return false;
    }
    map = loaded.get();
    map->setAnchorPoint({0.0f, 0.0f});
    addChild(loaded, 3);
    collisionLayer = map->layer("collisionLayer");
    coinLayer = map->layer("coinLayer");
    const float scale = 1.0f; // one point a pixel: the engine's content scale factor is 1
    tileWidth = map->getTileSize().width / scale;
    tileHeight = map->getTileSize().height / scale;
    tileFlags = StageTileFlags(map->data());
    return true;
}

void CoinGetLayer::buildScreen() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    // The sky and the red overlay cover the play area above the control band.
    engine::Ref<engine::ColorLayer> sky =
        engine::ColorLayer::create({119, 218, 255, 255}, w, h - runner::kFloorY);
    sky->setPosition(0.0f, runner::kFloorY);
    upToTop_[0] = sky.get();
    addChild(sky, 0);

    engine::Ref<engine::ColorLayer> overlay =
        engine::ColorLayer::create({255, 0, 0, 255}, w, h - runner::kFloorY);
    overlay->setPosition(0.0f, runner::kFloorY);
    overlay->setVisible(false);
    redOverlay = overlay.get();
    upToTop_[1] = redOverlay;
    addChild(overlay, 1);

    addChild(engine::ColorLayer::create({0, 0, 0, 255}, w, runner::kFloorY), 20);
    buildButtons();
}

void CoinGetLayer::buildButtons() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const auto add = [this](engine::Ref<engine::Sprite> sprite) {
        engine::Sprite* raw = sprite.get();
        if (sprite) {
            addChild(sprite, 21);
        }
        return raw;
    };
    jumpButton = add(makePicture("jump.png", {0.5f, 0.0f}, {w / 2, 0.0f}));
    leftButton = add(makePicture("left.png", {0.0f, 0.0f}, {0.0f, 0.0f}));
    rightButton = add(makePicture("right.png", {0.5f, 0.0f}, {w / 2, 0.0f}));
    smallJumpButton = add(makePicture("jump_mini.png", {1.0f, 0.0f}, {w, 0.0f}));
    pauseButton = add(makePicture("pause_btn.png", {0.5f, 0.5f}, {50.0f, h - 50.0f}));
    if (pauseButton != nullptr) {
        pauseButton->setVisible(false);
        fromTop_.push_back(pauseButton);
    }
    for (auto [button, points] : {std::pair{jumpButton, 80.0f}, std::pair{smallJumpButton, 40.0f}}) {
        if (button != nullptr) {
            const engine::Size size = button->getContentSize();
            button->addChild(
                makeLabel("JUMP", points, kBlack, {0.5f, 0.5f}, {size.width / 2, size.height / 2}), 22);
        }
    }
}

void CoinGetLayer::buildLabels() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const auto addFromTop = [this](engine::Ref<engine::Label> label, int z) {
        engine::Label* raw = label.get();
        fromTop_.push_back(raw);
        addChild(std::move(label), z);
        return raw;
    };
    addFromTop(makeLabel(format("%s %d", LocalizedString("SCENE", "ステージ"), stage), 32.0f, kWhite,
                         {0.0f, 1.0f}, {120.0f, h - 5.0f}, kOutline),
               21);
    addFromTop(makeLabel(LocalizedString("Time_Left", "残り時間"), 40.0f, kWhite, {1.0f, 1.0f},
                         {w / 2, h - 60.0f}, kOutline),
               21);
    timeLabel = addFromTop(makeLabel(std::to_string(static_cast<int>(std::ceil(timeLeft))), 44.0f, kWhite,
                                     {0.0f, 1.0f}, {w / 2 + 20.0f, h - 60.0f}, kOutline),
                           21);
    coinLabel = addFromTop(makeLabel(format("%s : %d", LocalizedString("GOT_COIN", "取得コイン数"), 0), 32.0f,
                                     kWhite, {1.0f, 1.0f}, {w - 5.0f, h - 5.0f}, kOutline),
                           50);
}

void CoinGetLayer::buildIntro() {
    const float w = visibleSize.width;
    engine::Ref<engine::Node> band =
        seeThroughBand({100, 100, 100, 150}, w, 120.0f, {0.0f, marginY + 630.0f});
    countdownBand = band.get();
    addChild(band, 100);

    engine::Ref<engine::Label> label = makeLabel("3", 100.0f, kWhite, {0.5f, 0.5f}, {w / 2, 60.0f});
    // The band is a pale see-through grey over a bright stage: white alone hardly shows on it.
    label->enableOutline(kCountdownOutline);
    label->setVisible(false);
    countdownLabel = label.get();
    band->addChild(label, 1);

    label = makeLabel("START!", 72.0f, kWhite, {0.5f, 0.5f}, {1.5f * w, 60.0f});
    label->enableOutline(kCountdownOutline);
    label->setVisible(false);
    startLabel = label.get();
    band->addChild(label, 1);
}

void CoinGetLayer::buildHowToPlay() {
    const float w = visibleSize.width;
    engine::Ref<engine::Sprite> panel =
        makePicture("lean_or_button.png", {0.5f, 0.0f}, {w / 2, marginY + 200.0f});
    if (!panel) {
        panel = engine::makeRef<engine::Sprite>();
    }
    howToPlayPanel = panel.get();
    addChild(panel, 50);
    const auto addText = [&panel](const char* text, Vec2 at) {
        engine::Ref<engine::Label> label =
            engine::Label::create(text, Helper::getFontToUse(), 26.0f, {}, engine::TextHAlignment::Center);
        label->setMaxLineWidth(500.0f);
        label->setColor(kBlack);
        label->setAnchorPoint({0.5f, 1.0f});
        label->setPosition(at);
        panel->addChild(label, 1);
    };
    addText(LocalizedString("How_to_play_Action1", "アクション遊び方1"), {284.0f, 538.0f});
    addText(LocalizedString("How_to_play_Action2", "アクション遊び方2"), {284.0f, 438.0f});

    engine::Ref<engine::Menu> modes = engine::Menu::create();
    modes->setPosition(0.0f, 0.0f);
    const struct {
        int tag;
        Vec2 at;
        const char* caption;
    } choices[] = {{0, {146.0f, 58.0f}, LocalizedString("TILT_MODE", "傾け方式")},
                   {1, {410.0f, 58.0f}, LocalizedString("BUTTON_MODE", "ボタン方式")}};
    for (const auto& choice : choices) {
        const int tag = choice.tag;
        engine::Ref<engine::ImageButton> button =
            makeButton("button_plane.png", choice.at, choice.caption, [this, tag] { howtoplay_ok(tag); });
        if (button) {
            button->setTag(tag);
            modes->addChild(button);
        }
    }
    panel->addChild(modes, 1);

    engine::Ref<engine::Node> area = engine::Node::create();
    area->setPosition(w / 2, marginY + 400.0f);
    changeModeArea = area.get();
    addChild(area, 50);
    engine::Ref<engine::Menu> change = engine::Menu::create();
    change->setPosition(0.0f, 0.0f);
    engine::Ref<engine::ImageButton> button =
        makeButton("button_m.png", {0.0f, 0.0f}, nullptr, [this] { show_howtoplay(); });
    if (button) {
        change->addChild(button);
    }
    area->addChild(change, 1);
    area->addChild(makeLabel(LocalizedString("Change_Input_Mode", "操作方法変更"), 32.0f, kBlack,
                             {0.5f, 1.0f}, {0.0f, 16.0f}),
                   2);

    // The panel opens for the first action rounds; the countdown band and the change-mode button
    // show exactly when it does not.
    const bool help = Helper::needHelp(99);
    howToPlayPanel->setVisible(help);
    countdownBand->setVisible(!help);
    changeModeArea->setVisible(!help);
}

void CoinGetLayer::showInputMode() {
    const auto show = [](engine::Sprite* sprite, bool visible) {
        if (sprite != nullptr) {
            sprite->setVisible(visible);
        }
    };
    show(jumpButton, tiltMode);
    show(leftButton, !tiltMode);
    show(rightButton, !tiltMode);
    show(smallJumpButton, !tiltMode);
}

bool CoinGetLayer::buildRunner() {
    std::vector<engine::Ref<engine::SpriteFrame>> frames;
    for (int n = 0; n <= 5; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "chara_running_%d.png", n);
        engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
        if (frame == nullptr) {
            return false;
        }
        frames.emplace_back(frame);
    }
    engine::Ref<CharaSprite> sprite = CharaSprite::createWithSpriteFrame(frames.front().get());
    if (!sprite) {
        return false;
    }
    sprite->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::create(frames, kRunFrameDelay))));
    sprite->vx = 0.0f;
    sprite->vy = 0.0f;
    sprite->gravity = runner::kGravity;
    sprite->collisionWidth = runner::kBoxWidth;
    sprite->collisionHeight = runner::kBoxHeight;
    runner = sprite.get();
    addChild(sprite, 2);
    return true;
}

void CoinGetLayer::placeStart() {
    const runner::Start start =
        runner::startOf(startsLow(stage), tileHeight, map->getMapSize().height, visibleSize.height);
    startHeight = start.startHeight;
    mapBaseY = start.mapBaseY;
    map->setPosition(start.state.mapX, start.state.mapY);
    runner->setPosition(startX, start.state.y);
}

void CoinGetLayer::registerInput() {
    engine::Events& events = engine::Director::instance().events();
    engine::Ref<engine::TouchListener> touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    touches->onTouchMoved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
    touches->onTouchEnded = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    touches->onTouchCancelled = [this](const engine::Touch& touch) { onTouchCancelled(touch); };
    events.addListener(touches, this);

    events.setAccelerometerEnabled(true);
    engine::Ref<engine::AccelerationListener> tilt = engine::AccelerationListener::create();
    tilt->onAcceleration = [this](const engine::Acceleration& reading) { onAcceleration(reading); };
    events.addListener(tilt, this);
}

void CoinGetLayer::howtoplay_ok(int tag) {
    if (!intro) {
        return;
    }
    tiltMode = tag == 0;
    Helper::setTiltToMove(tiltMode);
    showInputMode();
    Helper::playButton();
    howToPlayPanel->setVisible(false);
    countdownBand->setVisible(true);
    changeModeArea->setVisible(true);
}

void CoinGetLayer::show_howtoplay() {
    if (!intro) {
        return;
    }
    Helper::playButton();
    changeModeArea->setVisible(false);
    howToPlayPanel->setVisible(true);
    countdownBand->setVisible(false);
}

void CoinGetLayer::endIntro() {
    intro = false;
    countdownBand->setVisible(false);
    howToPlayPanel->setVisible(false);
    changeModeArea->setVisible(false);
    if (pauseButton != nullptr) {
        pauseButton->setVisible(true);
    }
    Helper::saveLastPlayDate(stage, engine::Clock::now());
}

void CoinGetLayer::runIntro() {
    if (howToPlayPanel->isVisible()) {
        return;
    }
    ++frameCounter;
    if (startLabel->getPositionX() <= -320.0f) {
        endIntro();
        return;
    }
    if (frameCounter >= 240) {
        if (!startLabel->isVisible()) {
            countdownLabel->setVisible(false);
            startLabel->setVisible(true);
            Helper::playCountdownend();
        }
        // 1000 times the single-precision 1/60, taken in double precision.
        constexpr double kSlide = 1000.0 * static_cast<double>(1.0f / 60.0f);
        startLabel->setPositionX(static_cast<float>(startLabel->getPositionX() - kSlide));
    } else if (frameCounter >= 180) {
        if (countdownLabel->getString() != "1") {
            Helper::playCountdown();
            countdownLabel->setString("1");
        }
    } else if (frameCounter >= 120) {
        if (countdownLabel->getString() != "2") {
            Helper::playCountdown();
            countdownLabel->setString("2");
        }
    } else if (frameCounter >= 60) {
        if (!countdownLabel->isVisible()) {
            Helper::playCountdown();
            countdownBand->setVisible(true);
            countdownLabel->setVisible(true);
        }
    }
}

CoinGetLayer::Widgets CoinGetLayer::widgets() const {
    Widgets view;
    view.coinLabel = coinLabel;
    view.timeLabel = timeLabel;
    view.countdownBand = countdownBand;
    view.countdownLabel = countdownLabel;
    view.startLabel = startLabel;
    view.howToPlayPanel = howToPlayPanel;
    view.changeModeArea = changeModeArea;
    view.redOverlay = redOverlay;
    view.jumpButton = jumpButton;
    view.leftButton = leftButton;
    view.rightButton = rightButton;
    view.smallJumpButton = smallJumpButton;
    view.pauseButton = pauseButton;
    return view;
}
