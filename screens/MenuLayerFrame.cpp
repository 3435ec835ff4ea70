// The menu's frame: background, header (title, coins, level and experience), footer (ground strip
// and buttons) and the scroll bar beside the list. Positions are design points, y up from the
// bottom of the visible area.
#include "screens/MenuLayer.h"

#include "engine/core/Director.h"
#include "engine/core/TouchListener.h"
#include "engine/scene/Menu.h"
#include "screens/MenuParts.h"
#include "screens/Navigation.h"
#include "screens/Palette.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using palette::kBrown;
using palette::kWhite;

constexpr engine::Color4 kBackground{125, 213, 250, 255};
constexpr engine::Color4 kExpFrame{166, 166, 166, 255};
constexpr engine::Color4 kExpBack{255, 255, 255, 255};
constexpr engine::Color4 kExpFill{100, 205, 255, 255};
constexpr engine::Color4 kTrack{204, 204, 204, 255};
constexpr engine::Color4 kActiveTrack{100, 100, 100, 255};
constexpr engine::Color4 kKnob{228, 175, 97, 255};
constexpr engine::Color4 kActiveKnob{251, 102, 62, 255};

constexpr float kExpFrameX = 120.0f;
constexpr float kExpFrameW = 322.0f;
constexpr float kExpW = 310.0f;
constexpr float kLevelY = 30.0f;

const char* titleFor(int mode) {
    switch (mode) {
    case menu_mode::kOtherGames:
        return LocalizedString("OTHER", "その他");
    case menu_mode::kSettings:
        return LocalizedString("Setting", "設定");
    default:
        return LocalizedString("MENU", "メニュー");
    }
}

// N - E in the 32-bit arithmetic of the saved values, wrapping instead of overflowing.
int expLeft(int needed, int exp) {
    return static_cast<int>(static_cast<std::uint32_t>(needed) - static_cast<std::uint32_t>(exp));
}

} // namespace

void MenuLayer::buildFrame() {
    addChild(screenRect(kBackground, visibleSize.width, visibleSize.height, {0.0f, 0.0f}, {0.0f, 0.0f}), 0);
    buildHeader();
    buildFooter();
}

void MenuLayer::buildHeader() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    engine::Ref<engine::ColorLayer> bar = screenRect(kBrown, w, headerH_, {0.0f, 1.0f}, {0.0f, h});
    header = bar.get();
    addChild(bar, 10);
    coverWithListener(header);

    header->addChild(menu_parts::picture("menu_header.png", {0.5f, 0.5f}, {w / 2.0f, headerH_ / 2.0f}), 0);
    header->addChild(screenLabel(titleFor(menuMode), 30.0f, menu_parts::kBlack, {0.5f, 0.5f},
                                 {w * 0.25f, headerH_ * 0.75f}),
                     1);
    engine::Ref<engine::Label> coins =
        screenLabel(Helper::addConma(Helper::getCurrentCoin()), 36.0f, menu_parts::kBlack, {0.5f, 0.5f},
                    {w * 0.75f + 20.0f, headerH_ * 0.75f});
    coinLabel = coins.get();
    header->addChild(coins, 1);

    const int level = Helper::getMainLevel();
    const int maxLevel = Helper::getMaxLevelForMain();
    const int exp = Helper::getMainExp();
    const int needed = Helper::getMaxExpForMain(level);

    char text[64];
    std::snprintf(text, sizeof text, "Lv.%d", level);
    engine::Ref<engine::Label> levelText =
        screenLabel(text, 34.0f, menu_parts::kBlack, {0.0f, 0.5f}, {15.0f, kLevelY});
    levelLabel = levelText.get();
    header->addChild(levelText, 0);

    engine::Ref<engine::ColorLayer> frame =
        screenRect(kExpFrame, kExpFrameW, 32.0f, {0.0f, 0.5f}, {kExpFrameX, kLevelY});
    header->addChild(frame, 0);
    const engine::Vec2 backAt{kExpFrameX + 6.0f, kLevelY};
    engine::Ref<engine::ColorLayer> back = screenRect(kExpBack, kExpW, 20.0f, {0.0f, 0.5f}, backAt);
    header->addChild(back, 1);

    // A stored experience outside 0 .. N would draw the fill outside its frame; it is kept inside.
    float fillW = kExpW;
    if (level < maxLevel && needed >= 1) {
        fillW = std::clamp(kExpW * static_cast<float>(exp) / static_cast<float>(needed), 0.0f, kExpW);
    }
    engine::Ref<engine::ColorLayer> fill = screenRect(kExpFill, fillW, 20.0f, {0.0f, 0.5f}, backAt);
    expFill = fill.get();
    header->addChild(fill, 2);

    std::string expText;
    if (level < maxLevel) {
        char line[128];
        std::snprintf(line, sizeof line, "%s %s", LocalizedString("in", "あと"),
                      Helper::addConma(expLeft(needed, exp)).c_str());
        expText = line;
    } else {
        expText = LocalizedString("MaxLevel", "最大レベルです");
    }
    engine::Ref<engine::Label> expValue = screenLabel(expText, 34.0f, menu_parts::kBlack, {0.0f, 0.5f},
                                                      {kExpFrameX + kExpFrameW + 5.0f, kLevelY});
    expLabel = expValue.get();
    header->addChild(expValue, 0);
}

void MenuLayer::buildFooter() {
    const float w = visibleSize.width;

    engine::Ref<engine::ColorLayer> bar = screenRect(kBrown, w, realFooterH_, {0.0f, 0.0f}, {0.0f, 0.0f});
    footer = bar.get();
    addChild(bar, 10);
    coverWithListener(footer);
    addChild(menu_parts::picture("ground.png", {0.0f, 0.0f}, {0.0f, realFooterH_ - 40.0f}), 10);

    engine::Ref<engine::Menu> buttons = engine::Menu::create();
    buttons->setPosition(0.0f, 0.0f);

    const float backX = menuMode == menu_mode::kMain ? w * 0.125f : w * 0.5f;
    engine::Ref<engine::ImageButton> back =
        menu_parts::button("menu_back_button.png", {backX, realFooterH_ - footerButtonAreaH_ * 0.5f},
                           [this](engine::ImageButton* sender) { backCallback(sender); });
    back->setTag(1);
    const engine::Size backSize = back->getContentSize();
    back->addChild(screenLabel(LocalizedString("Back", "戻る"), 36.0f, menu_parts::kBlack, {0.5f, 0.5f},
                               {backSize.width / 2.0f, backSize.height / 2.0f}),
                   1);
    buttons->addChild(back);

    if (menuMode != menu_mode::kOtherGames && menuMode != menu_mode::kSettings) {
        const char* const pictures[] = {"setting.png", "share.png", "ranking.png"};
        const char* const captions[] = {LocalizedString("Setting", "設定"),
                                        LocalizedString("Friends", "友達とプレイ"),
                                        LocalizedString("Ranking", "ランキング")};
        for (int i = 0; i < 3; ++i) {
            engine::Ref<engine::ImageButton> sub = menu_parts::button(
                pictures[i], {w * static_cast<float>(3 + 2 * i) / 8.0f, realFooterH_ - 10.0f},
                [this](engine::ImageButton* sender) { subCallback(sender); });
            sub->setAnchorPoint({0.5f, 1.0f});
            sub->setTag(i);
            sub->addChild(screenLabel(captions[i], 26.0f, kWhite, {0.5f, 1.0f},
                                      {sub->getContentSize().width / 2.0f, -5.0f}),
                          1);
            buttons->addChild(sub);
        }
    }
    addChild(buttons, 11);
}

void MenuLayer::buildScrollBar() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    trackY_ = realFooterH_ + scrollbarSpan_;
    trackH_ = h - headerH_ - realFooterH_ - 2.0f * scrollbarSpan_;
    const float knobY = h - headerH_ - scrollbarSpan_ - knobH_;

    engine::Ref<engine::ColorLayer> piece =
        screenRect(kTrack, 14.0f, trackH_, {0.0f, 0.0f}, {w - 24.0f, trackY_});
    scrollTrack = piece.get();
    addChild(piece, 10);

    piece = screenRect(kActiveTrack, 24.0f, trackH_, {0.0f, 0.0f}, {w - 29.0f, trackY_});
    piece->setVisible(false);
    activeScrollTrack = piece.get();
    addChild(piece, 11);

    piece = screenRect(kKnob, 20.0f, knobH_, {0.0f, 0.0f}, {w - 27.0f, knobY});
    scrollKnob = piece.get();
    addChild(piece, 11);

    piece = screenRect(kActiveKnob, 30.0f, knobH_, {0.0f, 0.0f}, {w - 32.0f, knobY});
    piece->setVisible(false);
    activeScrollKnob = piece.get();
    addChild(piece, 12);
}

// The header and footer are drawn over the list and hide the rows that pass under them, so they
// also take the touches there: a settings button scrolled under the footer cannot be pressed
// through it. The footer's own buttons sit above this cover and are asked first.
void MenuLayer::coverWithListener(engine::Node* cover) {
    engine::Ref<engine::TouchListener> listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [cover](const engine::Touch& touch) {
        const engine::Vec2 local = cover->convertToNodeSpace(touch.getLocation());
        const engine::Size size = cover->getContentSize();
        return local.x >= 0.0f && local.y >= 0.0f && local.x < size.width && local.y < size.height;
    };
    engine::Director::instance().events().addListener(listener, cover);
}

MenuLayer::Widgets MenuLayer::widgets() const {
    Widgets view;
    view.coinLabel = coinLabel;
    view.scrollTrack = scrollTrack;
    view.activeScrollTrack = activeScrollTrack;
    view.scrollKnob = scrollKnob;
    view.activeScrollKnob = activeScrollKnob;
    view.header = header;
    view.footer = footer;
    view.expFill = expFill;
    view.expLabel = expLabel;
    view.levelLabel = levelLabel;
    return view;
}
