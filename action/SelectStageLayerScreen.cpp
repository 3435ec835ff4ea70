// The stage selection's header, title, stage area and bottom band. Positions are design points,
// y up; the stage area hangs from the title frame, the band stands on the bottom blank.
#include "action/LevelBar.h"
#include "action/SelectStageLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/MenuParts.h"
#include "screens/Palette.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <string>

namespace {

using engine::Vec2;

using palette::kBrown;
constexpr Vec2 kCentre{0.5f, 0.5f};
// Where the film-and-play mark of the reward-video button starts, in the button's points.
constexpr float kMovieMarkLeft = 196.0f;
constexpr Vec2 kTopCentre{0.5f, 1.0f};

// A label of centred lines hanging from `position`.
engine::Ref<engine::Label> centredLines(const std::string& text, float points, Vec2 position) {
    engine::Ref<engine::Label> label = menu_parts::label(text, points, kTopCentre, position);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    return label;
}

// One look of the "next" button: the "prev" picture mirrored, tinted like every button's looks.
engine::Ref<engine::Node> mirrored(engine::Color3 tint) {
    engine::Ref<engine::Sprite> look = menu_parts::picture("stage_select.png", {0.0f, 0.0f}, {0.0f, 0.0f});
    look->setFlippedX(true);
    look->setColor(tint);
    return look;
}

engine::Ref<engine::Menu> menuOf(engine::Ref<engine::ImageButton> button) {
    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    menu->addChild(button);
    return menu;
}

} // namespace

void SelectStageLayer::buildHeader(float header) {
    const float w = visibleSize.width;
    engine::Ref<engine::ColorLayer> bar = menu_parts::rect(kBrown, w, header, {0.0f, visibleSize.height});
    bar->setAnchorPoint({0.0f, 1.0f});
    bar->addChild(menu_parts::picture("menu_header.png", kCentre, {w / 2.0f, header / 2.0f}), 0);
    bar->addChild(menu_parts::label(LocalizedString("ActionStage", "アクションステージ"), 30.0f, kCentre,
                                    {w * 0.25f, 0.75f * header}),
                  1);
    engine::Ref<engine::Label> purse = menu_parts::label(Helper::addConma(Helper::getCurrentCoin()), 36.0f,
                                                         kCentre, {w * 0.75f + 20.0f, 0.75f * header});
    coinLabel = purse.get();
    bar->addChild(purse, 1);
    LevelBar::addTo(*bar);
    addChild(bar, 10);
}

float SelectStageLayer::buildTitle(float header) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    engine::Ref<engine::ImageButton> backButton = menu_parts::button(
        "back_button.png", {3.0f, h - header - 3.0f}, [this](engine::ImageButton* b) { back_pushed(b); });
    backButton->setAnchorPoint({0.0f, 1.0f});
    addChild(menuOf(backButton), 1);

    engine::Ref<engine::Sprite> frame =
        menu_parts::picture("label_frame.png", kTopCentre, {w / 2.0f, h - header - 5.0f - verticalMargin});
    const engine::Size frameSize = frame->getContentSize();
    frame->addChild(menu_parts::label(LocalizedString("SelectStage", "ステージ選択"), 32.0f, kCentre,
                                      {frameSize.width / 2.0f, frameSize.height / 2.0f}));
    addChild(frame, 1);
    return frame->getPositionY() - frameSize.height - 5.0f;
}

void SelectStageLayer::buildStageArea(float top) {
    const float w = visibleSize.width;
    const float centreY = top - 180.0f;

    engine::Ref<engine::Label> title = centredLines("", 36.0f, {w / 2.0f, top});
    stageTitleLabel = title.get();
    addChild(title, 1);
    engine::Ref<engine::Label> info = centredLines("", 26.0f, {w / 2.0f, top - 43.0f});
    stageInfoLabel = info.get();
    addChild(info, 1);

    engine::Ref<engine::Sprite> shot = engine::makeRef<engine::Sprite>();
    shot->setPosition(w / 2.0f, centreY);
    stagePicture = shot.get();
    addChild(shot, 1);

    engine::Ref<engine::Sprite> lock = menu_parts::picture("lock_stage.png", kCentre, {w / 2.0f, centreY});
    engine::Ref<engine::Label> lockText =
        menu_parts::label("", 26.0f, {0.5f, 0.0f}, {lock->getContentSize().width / 2.0f, 10.0f});
    lockLabel = lockText.get();
    lock->addChild(lockText, 3);
    lockPicture = lock.get();
    addChild(lock, 2);

    engine::Ref<engine::ImageButton> prev =
        menu_parts::button("stage_select.png", {10.0f, centreY}, [this](engine::ImageButton* b) { back(b); });
    engine::Ref<engine::ImageButton> nextOne = engine::ImageButton::createWithNodes(
        mirrored({255, 255, 255}), mirrored({100, 100, 100}), mirrored({150, 150, 150}),
        [this](engine::ImageButton* b) { next(b); });
    nextOne->setPosition(w - 10.0f, centreY);
    const struct {
        engine::ImageButton* button;
        const char* key;
        const char* comment;
        Vec2 anchor;
        engine::ImageButton** out;
    } arrows[] = {{prev.get(), "prev", "前へ", {0.0f, 0.5f}, &prevButton},
                  {nextOne.get(), "next", "次へ", {1.0f, 0.5f}, &nextButton}};
    for (const auto& a : arrows) {
        const engine::Size size = a.button->getContentSize();
        engine::Ref<engine::Label> caption = menu_parts::label(
            LocalizedString(a.key, a.comment), 32.0f, kCentre, {size.width / 2.0f, size.height / 4.0f});
        fitOnButton(*caption, size);
        a.button->addChild(caption);
        a.button->setAnchorPoint(a.anchor);
        *a.out = a.button;
    }
    addChild(menuOf(prev), 1);
    addChild(menuOf(nextOne), 1);

    // Every stage picture has the lock cover's size, so the cover places the labels under it.
    const float z = centreY - lockPicture->getContentSize().height / 2.0f - 5.0f;
    engine::Ref<engine::Label> can =
        centredLines(LocalizedString("CanPlay", "プレイ可能"), 32.0f, {w / 2.0f, z});
    canPlayLabel = can.get();
    addChild(can, 1);
    engine::Ref<engine::Label> cannot =
        centredLines(LocalizedString("CanNotPlay", "プレイ不可能"), 32.0f, {w / 2.0f, z});
    cannotPlayLabel = cannot.get();
    addChild(cannot, 1);
    engine::Ref<engine::Label> wait =
        centredLines("", 32.0f, {w / 2.0f, z - cannotPlayLabel->getContentSize().height - 5.0f});
    waitingLabel = wait.get();
    addChild(wait, 1);
}

void SelectStageLayer::buildBand(float blank) {
    const float w = visibleSize.width;
    engine::Ref<engine::Sprite> ground = menu_parts::picture("ground.png", {0.0f, 0.0f}, {0.0f, 0.0f});
    const float groundHeight = ground->getContentSize().height;
    ground->setPositionY(blank + 260.0f - groundHeight + 5.0f);
    addChild(ground, 2);

    engine::Ref<engine::ColorLayer> band =
        menu_parts::rect(kBrown, w, blank + 260.0f - groundHeight + 10.0f, {0.0f, 0.0f});
    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    playMenu = menu.get();

    const auto pushed = [this](engine::ImageButton* b) { button_pushed(b); };
    engine::Ref<engine::ImageButton> play =
        menu_parts::button("big_button.png", {w * 0.25f, blank + 130.0f}, pushed);
    const engine::Size playSize = play->getContentSize();
    play->setTag(kPlayTag);
    play->addChild(menu_parts::label(LocalizedString("PLAY", "プレイ"), 40.0f, kCentre,
                                     {playSize.width / 2.0f, playSize.height * 0.35f}));
    engine::Ref<engine::Label> which =
        menu_parts::label("", 40.0f, kCentre, {playSize.width / 2.0f, playSize.height * 0.65f});
    playStageLabel = which.get();
    play->addChild(which);
    playButton = play.get();
    menu->addChild(play);

    engine::Ref<engine::ImageButton> movie =
        menu_parts::button("movie_button.png", {w * 0.75f, blank + 130.0f}, pushed);
    movie->setTag(kMovieTag);
    // The label starts at the left of the button and keeps clear of the film mark on its right.
    const engine::Size movieSize = movie->getContentSize();
    engine::Ref<engine::Label> movieLabel = menu_parts::label(
        LocalizedString("GetCoinsByMovie", "動画見て"), 30.0f, {0.0f, 0.5f}, {5.0f, movieSize.height / 2.0f});
    engine::Rect movieFace = buttonFace(movieSize);
    movieFace.size.width = kMovieMarkLeft - movieFace.minX();
    fitOnFace(*movieLabel, movieFace);
    movie->addChild(movieLabel);
    movieButton = movie.get();
    menu->addChild(movie);

    band->addChild(menu, 1);
    addChild(band, 3);
}

SelectStageLayer::Widgets SelectStageLayer::widgets() const {
    Widgets view;
    view.coinLabel = coinLabel;
    view.stageTitleLabel = stageTitleLabel;
    view.stageInfoLabel = stageInfoLabel;
    view.playStageLabel = playStageLabel;
    view.stagePicture = stagePicture;
    view.lockPicture = lockPicture;
    view.lockLabel = lockLabel;
    view.prevButton = prevButton;
    view.nextButton = nextButton;
    view.canPlayLabel = canPlayLabel;
    view.cannotPlayLabel = cannotPlayLabel;
    view.waitingLabel = waitingLabel;
    view.playMenu = playMenu;
    view.playButton = playButton;
    view.movieButton = movieButton;
    return view;
}
