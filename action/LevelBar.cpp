// The level strip: its label and experience bar added to a screen, and the fill width.
#include "action/LevelBar.h"

#include "engine/scene/Node.h"
#include "screens/MenuParts.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr float kLevelY = 30.0f;
constexpr float kFrameX = 120.0f;
constexpr float kFrameWidth = 322.0f;
constexpr float kWellWidth = 310.0f;

void addBar(engine::Node& parent, engine::Color4 colour, float width, float height, float x, int z) {
    engine::Ref<engine::ColorLayer> bar = menu_parts::rect(colour, width, height, {x, kLevelY});
    bar->setAnchorPoint({0.0f, 0.5f});
    parent.addChild(bar, z);
}

} // namespace

float LevelBar::fillWidth(int level, int maxLevel, int exp, int need) {
    if (level < maxLevel && need >= 1) {
        // A stored experience outside 0 .. need would draw the fill outside its well.
        return std::clamp(kWellWidth * static_cast<float>(exp) / static_cast<float>(need), 0.0f, kWellWidth);
    }
    return kWellWidth;
}

void LevelBar::addTo(engine::Node& parent) {
    const int level = Helper::getMainLevel();
    const int maxLevel = Helper::getMaxLevelForMain();
    const int exp = Helper::getMainExp();
    const int need = Helper::getMaxExpForMain(level);

    char text[64];
    std::snprintf(text, sizeof text, "Lv.%d", level);
    parent.addChild(menu_parts::label(text, 34.0f, {0.0f, 0.5f}, {15.0f, kLevelY}), 0);

    addBar(parent, {166, 166, 166, 255}, kFrameWidth, 32.0f, kFrameX, 0);
    addBar(parent, {255, 255, 255, 255}, kWellWidth, 20.0f, kFrameX + 6.0f, 1);
    addBar(parent, {100, 205, 255, 255}, fillWidth(level, maxLevel, exp, need), 20.0f, kFrameX + 6.0f, 2);

    std::string rest;
    if (level < maxLevel) {
        rest = std::string(LocalizedString("in", "あと")) + " " + Helper::addConma(need - exp);
    } else {
        rest = LocalizedString("MaxLevel", "最大レベルです");
    }
    parent.addChild(menu_parts::label(rest, 34.0f, {0.0f, 0.5f}, {kFrameX + kFrameWidth + 5.0f, kLevelY}), 0);
}
