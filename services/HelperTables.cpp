// The game's fixed tables and the progression rules computed from them. The screens ask here every
// time instead of holding copies of these numbers.
#include "services/Helper.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/Clock.h"
#include "services/LocalizedString.h"

namespace {

struct ItemRow {
    bool animated;
    const char* image;
    const char* imageSuffix;
    int firstFrame;
    int lastFrame;
    int price;
    const char* descriptionKey;
    const char* descriptionComment;
    int unlockLevel;
};

constexpr std::array<ItemRow, 8> kItems = {{
    {true, "tile0", "_0.png", 1, 7, 2000, "item_desc_1", "アイテム説明1", 0},
    {true, "bomb", ".png", 0, 3, 2000, "item_desc_2", "アイテム説明2", 0},
    {true, "lightning", ".png", 0, 1, 2000, "item_desc_3", "アイテム説明3", 0},
    {false, "clock.png", "", 0, 0, 2000, "item_desc_4", "アイテム説明4", 10},
    {false, "runspeed.png", "", 0, 0, 2000, "item_desc_5", "アイテム説明5", 25},
    {true, "bomb_red", ".png", 0, 3, 5000, "item_desc_6", "アイテム説明6", 35},
    {true, "lightning_red", ".png", 0, 1, 5000, "item_desc_7", "アイテム説明7", 45},
    {false, "runred.png", "", 0, 0, 5000, "item_desc_8", "アイテム説明8", 55},
}};

struct StageRow {
    int unlockLevel;
    int recoverSeconds;
};

// Stage number n is row n - 1.
constexpr std::array<StageRow, 15> kStages = {{
    {0, 300},
    {0, 600},
    {0, 900},
    {1, 1800},
    {3, 2700},
    {15, 3600},
    {30, 5400},
    {40, 6300},
    {50, 7200},
    {60, 8100},
    {65, 9000},
    {70, 10800},
    {80, 14400},
    {90, 18000},
    {100, 21600},
}};

constexpr bool isStage(int stage) {
    return stage >= 1 && stage <= static_cast<int>(kStages.size());
}

} // namespace

const char* Helper::getModeName(int mode) {
    if (mode == 0) {
        return LocalizedString("Group_of_3", "3塊モード");
    }
    if (mode == 1) {
        return LocalizedString("Group_of_4", "4塊モード");
    }
    return LocalizedString("Group_of_5", "5塊モード");
}

int Helper::getModeUnlockLevel(int mode) {
    if (mode == 1) {
        return 5;
    }
    if (mode == 2) {
        return 20;
    }
    return 0;
}

ItemInfo Helper::getItemInfo(int index) {
    const int last = static_cast<int>(kItems.size()) - 1;
    const ItemRow& row = kItems[static_cast<std::size_t>(index >= 0 && index < last ? index : last)];
    ItemInfo info;
    info.animated = row.animated;
    info.image = row.image;
    info.imageSuffix = row.imageSuffix;
    info.firstFrame = row.firstFrame;
    info.lastFrame = row.lastFrame;
    info.price = row.price;
    info.description = LocalizedString(row.descriptionKey, row.descriptionComment);
    info.unlockLevel = row.unlockLevel;
    return info;
}

int Helper::getItemInfoNum() {
    return static_cast<int>(kItems.size());
}

int Helper::getMaxStage() {
    return static_cast<int>(kStages.size());
}

int Helper::getStageUnlockLevel(int stage) {
    return isStage(stage) ? kStages[static_cast<std::size_t>(stage - 1)].unlockLevel : 0;
}

int Helper::getStageRecoverSecond(int stage) {
    return isStage(stage) ? kStages[static_cast<std::size_t>(stage - 1)].recoverSeconds : 0;
}

float Helper::getStagePlayTime(int /*stage*/) {
    return 30.0f;
}

int Helper::getPlayBonusCoin() {
    return 2000;
}

int Helper::getMaxLevelForMain() {
    return 999;
}

// 500 more for every five levels up to level 79, then one step of 9000 for levels 80 to 89 (the
// curve skips 8500), 9500 for 90 to 94 and 10000 from 95 on.
int Helper::getMaxExpForMain(int level) {
    if (level >= 95) {
        return 10000;
    }
    if (level >= 90) {
        return 9500;
    }
    if (level >= 80) {
        return 9000;
    }
    return (std::max(level, 0) / 5 + 1) * 500;
}

// The last start and the clock are 64-bit seconds, so the sum cannot overflow for any time the
// store can hold a sensible value for. A last start in the future means the clock was set back:
// the stage is restarted from now rather than left waiting longer than its full time.
int Helper::getTimeLeft(int stage) {
    const std::int64_t now = engine::Clock::now();
    const std::int64_t recover = getStageRecoverSecond(stage);
    const std::int64_t left = std::max<std::int64_t>(getSavedLastPlayDate(stage) + recover - now, 0);
    if (left > recover) {
        saveLastPlayDate(stage, now);
        return static_cast<int>(recover);
    }
    return static_cast<int>(left);
}
