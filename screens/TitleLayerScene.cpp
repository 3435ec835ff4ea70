// What the title screen shows. Design points, y up from the bottom of the visible area; b is the
// bottom blank that the banner covers. G1 is the left ground strip, G2 the raised right one.
#include "screens/TitleLayer.h"

#include "GameSettings.h"
#include "app/bridge/AppPlatform.h"
#include "engine/core/Random.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/Palette.h"
#include "screens/ScreenBuild.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cstdio>
#include <string>

namespace {

using engine::Vec2;

using palette::kBrown;
using palette::kSkyBlue;
// "small_button.png": the whole 254 x 104 picture, stretched by its middle 154 x 4 from (50, 50).
constexpr engine::Rect kButtonCentre{50.0f, 50.0f, 154.0f, 4.0f};
constexpr int kColours = 7;
// The title's own pictures (the tiles and the runner come from the shared sheets).
constexpr const char* kSky = "sky.png";
constexpr const char* kGround = "ground.png";
constexpr const char* kBoard = "title_back3.png";
constexpr const char* kButton = "small_button.png";
constexpr const char* kNewMark = "new_icon.png";

int randomColour() {
    return 1 + static_cast<int>(engine::Random::next() % kColours);
}

// A title button: the stretched picture at `size` with its text centred in it, tagged.
engine::Ref<engine::ImageButton> titleButton(int tag, engine::Size size, Vec2 centre) {
    engine::Ref<engine::ImageButton> button = screenbuild::nineSliceButton(kButton, kButtonCentre, size);
    if (button) {
        button->setTag(tag);
        button->setPosition(centre);
    }
    return button;
}

engine::Ref<engine::Label> centredText(const std::string& text, float points, Vec2 anchor, Vec2 position) {
    engine::Ref<engine::Label> label = screenLabel(text, points, screenbuild::kBlack, anchor, position);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    return label;
}

} // namespace

void TitleLayer::prefetchPictures() {
    engine::PicturePrefetch::shared().start({kSky, kGround, kBoard, kButton, kNewMark});
}

bool TitleLayer::buildScene(float w, float h, float b) {
    engine::Ref<engine::Sprite> sky = screenbuild::picture(kSky, {0.0f, 1.0f}, {0.0f, h});
    engine::Ref<engine::Sprite> ground1 = screenbuild::picture(kGround, {0.0f, 0.0f}, {0.0f, b + 260.0f});
    engine::Ref<engine::Sprite> ground2 = screenbuild::picture(kGround, {0.0f, 0.0f}, {w / 2.0f, b + 360.0f});
    engine::Ref<engine::Sprite> runner =
        engine::Sprite::createWithSpriteFrame(frameCache->getSpriteFrameByName("chara_running_0.png"));
    engine::Ref<engine::Sprite> board = screenbuild::picture(kBoard, {0.5f, 1.0f}, {w / 2.0f, h - 10.0f});
    if (!sky || !ground1 || !ground2 || !runner || !board) {
        return false;
    }
    const float skyHeight = sky->getContentSize().height;
    const float top1 = ground1->getPositionY() + ground1->getContentSize().height;
    const float top2 = ground2->getPositionY() + ground2->getContentSize().height;

    addChild(sky, 1);
    addChild(screenRect(kSkyBlue, w, h - skyHeight - b - 260.0f + 10.0f, {0.0f, 0.0f}, {0.0f, b + 260.0f}),
             0);
    addChild(ground1, 2);
    addChild(screenRect(kBrown, w / 2.0f, 105.0f, {0.0f, 0.0f}, {w / 2.0f, b + 260.0f}), 3);
    addChild(ground2, 4);
    runner->setAnchorPoint({0.0f, 0.0f});
    runner->setPosition(60.0f, top1 + 50.0f);
    addChild(runner, 1);

    // The stacked tiles, drawn anew each time the screen is opened; a screen laid out again has
    // its colours already.
    std::size_t laid = 0;
    const auto addTile = [this, &laid](Vec2 position) {
        if (laid == tileColours_.size()) {
            tileColours_.push_back(randomColour());
        }
        engine::Ref<engine::Sprite> tile = makeTileSprite(tileColours_[laid++]);
        if (!tile) {
            return false;
        }
        tile->setAnchorPoint({0.5f, 0.0f});
        tile->setPosition(position);
        addChild(tile, 1);
        return true;
    };
    for (int column = 0; column <= 3; ++column) {
        for (int row = 0; row <= 1; ++row) {
            if (!addTile({160.0f + 40.0f * column, top1 - 10.0f + 50.0f * row})) {
                return false;
            }
        }
    }
    for (int column = 1; column <= 8; ++column) {
        for (int row = 0; row <= 1; ++row) {
            if (!addTile({w / 2.0f + 40.0f * column, top2 - 10.0f + 50.0f * row})) {
                return false;
            }
        }
    }

    engine::Ref<engine::ColorLayer> band = screenRect(kBrown, w, b + 265.0f, {0.0f, 0.0f}, {0.0f, 0.0f});
    const int buttons = Helper::getNewAppId() != "-" ? 3 : 2;
    if (!buildButtons(*band, w, b, buttons)) {
        return false;
    }
    addChild(band, 1);

    const engine::Size boardSize = board->getContentSize();
    board->addChild(centredText(LocalizedString("app_name", "アプリ名"), 52.0f, {0.5f, 0.5f},
                                {boardSize.width / 2.0f, boardSize.height / 2.0f}),
                    1);
    const char* version = AppPlatform::getAppVersion();
    // The version sits in the board's bottom-right corner, in from the rounded corner of its
    // frame rather than on it.
    board->addChild(screenLabel(std::string("ver ") + (version != nullptr ? version : ""), 24.0f,
                                screenbuild::kBlack, {1.0f, 0.0f}, {boardSize.width - 50.0f, 24.0f}),
                    1);
    addChild(board, 2);
    buildBestScores(h - 10.0f - boardSize.height);
    return true;
}

bool TitleLayer::buildButtons(engine::Node& band, float w, float b, int count) {
    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    const auto action = [this](engine::ImageButton* sender) { button_pushed(sender); };

    engine::Ref<engine::ImageButton> start = titleButton(kTagStart, {254.0f, 218.0f}, {w / 4.0f, b + 130.0f});
    const float otherY = count == 3 ? b + 65.0f : b + 130.0f;
    engine::Ref<engine::ImageButton> other =
        titleButton(kTagOtherGames, {294.0f, 104.0f}, {3.0f * w / 4.0f, otherY});
    engine::Ref<engine::Sprite> mark = engine::Sprite::create(kNewMark);
    if (!start || !other || !mark) {
        return false;
    }
    start->addChild(centredText(LocalizedString("START", "スタート"), 40.0f, {0.5f, 0.5f}, {127.0f, 109.0f}),
                    1);
    start->setCallback(action);
    menu->addChild(start);

    // The host name stands on the face above the button's lip, the label above it.
    const engine::Rect face = buttonFace(other->getContentSize());
    engine::Ref<engine::Label> host = centredText(GAME_MAKER_WEB_DOMAIN, 20.0f, {0.5f, 0.0f}, {147.0f, 5.0f});
    fitOnFace(*host, face);
    engine::Rect above = face;
    above.origin.y = host->getPositionY() + host->getContentSize().height * host->getScaleY();
    above.size.height = face.maxY() - above.origin.y;
    engine::Ref<engine::Label> otherLabel =
        centredText(LocalizedString("OtherWork", "他のゲーム"), 32.0f, {0.5f, 0.5f}, {147.0f, 52.0f});
    fitOnFace(*otherLabel, above);
    other->addChild(otherLabel, 1);
    other->addChild(host, 1);
    mark->setAnchorPoint({0.5f, 0.5f});
    mark->setPosition(294.0f - 10.0f, 104.0f - 10.0f);
    mark->setVisible(Helper::shouldCheckNewAppAtWeb());
    newMark = mark.get();
    other->addChild(mark, 2);
    other->setCallback(action);
    menu->addChild(other);

    if (count == 3) {
        engine::Ref<engine::ImageButton> recommend =
            titleButton(kTagRecommend, {294.0f, 104.0f}, {3.0f * w / 4.0f, b + 195.0f});
        if (!recommend) {
            return false;
        }
        const std::string caption =
            std::string(LocalizedString("Recommend", "おすすめゲーム")) + "\n" + Helper::getNewAppName();
        engine::Ref<engine::Label> name = centredText(caption, 32.0f, {0.5f, 1.0f}, {147.0f, 104.0f - 2.0f});
        engine::Ref<engine::Label> store =
            centredText(LocalizedString("to_store", "ストアへ移動"), 24.0f, {0.5f, 0.0f}, {147.0f, 2.0f});
        stackOnFace(*name, *store,
                    Helper::shouldCheckNewAppAtStore() ? clearOfCornerBadge(face, recommend->getContentSize())
                                                       : face);
        recommend->addChild(name, 1);
        recommend->addChild(store, 1);
        if (Helper::shouldCheckNewAppAtStore()) {
            engine::Ref<engine::Sprite> badge = engine::Sprite::create("notice_icon.png");
            if (!badge) {
                return false;
            }
            badge->setPosition(294.0f - 10.0f, 104.0f - 10.0f);
            const engine::Size badgeSize = badge->getContentSize();
            badge->addChild(screenLabel("1", 24.0f, screenbuild::kWhite, {0.5f, 0.5f},
                                        {badgeSize.width / 2.0f, badgeSize.height / 2.0f}),
                            1);
            recommend->addChild(badge, 2);
        }
        recommend->setCallback(action);
        menu->addChild(recommend);
    }
    buttonMenu_ = menu.get();
    band.addChild(menu, 1);
    return true;
}

void TitleLayer::buildBestScores(float boardBottom) {
    for (int mode = 0; mode < 3; ++mode) {
        char text[256];
        std::snprintf(text, sizeof text, "%s (%s): %s", LocalizedString("BEST", "最高記録"),
                      Helper::getModeName(mode), Helper::addConma(Helper::getSavedHighScore(mode)).c_str());
        addChild(screenLabel(text, 28.0f, screenbuild::kBlack, {0.0f, 1.0f},
                             {120.0f, boardBottom - 5.0f - 40.0f * mode}),
                 2);
    }
}

TitleLayer::Widgets TitleLayer::widgets() const {
    Widgets view;
    view.newMark = newMark;
    return view;
}
