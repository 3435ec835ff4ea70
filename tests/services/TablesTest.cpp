// The game's tables: the experience curve, modes, items and their frames, stages and their waits.
#include "services/Helper.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "tests/services/ServicesTest.h"

namespace {

using TablesTest = ServicesTest;

TEST_F(TablesTest, ExperienceCurve) {
    const struct {
        int level;
        int exp;
    } cases[] = {{INT_MIN, 500}, {-1, 500},  {0, 500},    {4, 500},     {5, 1000},
                 {14, 1500},     {34, 3500}, {79, 8000},  {80, 9000},   {89, 9000},
                 {90, 9500},     {94, 9500}, {95, 10000}, {999, 10000}, {INT_MAX, 10000}};
    for (const auto& c : cases) {
        EXPECT_EQ(Helper::getMaxExpForMain(c.level), c.exp) << "level " << c.level;
    }
    EXPECT_EQ(Helper::getMaxLevelForMain(), 999);
}

TEST_F(TablesTest, Modes) {
    engine::Device::setLanguage("en");
    writeResource("Localized_en", "\"Group_of_3\" = \"Groups of 3\";\n\"Group_of_4\" = \"Groups of 4\";\n"
                                  "\"Group_of_5\" = \"Groups of 5\";\n");
    const struct {
        int mode;
        const char* name;
        int unlock;
    } cases[] = {{0, "Groups of 3", 0},
                 {1, "Groups of 4", 5},
                 {2, "Groups of 5", 20},
                 {3, "Groups of 5", 0},
                 {-1, "Groups of 5", 0}};
    for (const auto& c : cases) {
        EXPECT_STREQ(Helper::getModeName(c.mode), c.name) << "mode " << c.mode;
        EXPECT_EQ(Helper::getModeUnlockLevel(c.mode), c.unlock) << "mode " << c.mode;
    }
}

TEST_F(TablesTest, Items) {
    engine::Device::setLanguage("en");
    writeResource("Localized_en",
                  "\"item_desc_1\" = \"More colour bombs\";\n\"item_desc_8\" = \"Red runner\";\n");
    const ItemInfo expected[] = {
        {true, "tile0", "_0.png", 1, 7, 2000, "More colour bombs", 0},
        {true, "bomb", ".png", 0, 3, 2000, "item_desc_2", 0},
        {true, "lightning", ".png", 0, 1, 2000, "item_desc_3", 0},
        {false, "clock.png", "", 0, 0, 2000, "item_desc_4", 10},
        {false, "runspeed.png", "", 0, 0, 2000, "item_desc_5", 25},
        {true, "bomb_red", ".png", 0, 3, 5000, "item_desc_6", 35},
        {true, "lightning_red", ".png", 0, 1, 5000, "item_desc_7", 45},
        {false, "runred.png", "", 0, 0, 5000, "Red runner", 55},
    };
    ASSERT_EQ(Helper::getItemInfoNum(), 8);
    const auto check = [](const ItemInfo& got, const ItemInfo& want, int index) {
        SCOPED_TRACE("item " + std::to_string(index));
        EXPECT_EQ(got.animated, want.animated);
        EXPECT_EQ(got.image, want.image);
        EXPECT_EQ(got.imageSuffix, want.imageSuffix);
        EXPECT_EQ(got.firstFrame, want.firstFrame);
        EXPECT_EQ(got.lastFrame, want.lastFrame);
        EXPECT_EQ(got.price, want.price);
        EXPECT_EQ(got.description, want.description);
        EXPECT_EQ(got.unlockLevel, want.unlockLevel);
    };
    for (int i = 0; i < 8; ++i) {
        check(Helper::getItemInfo(i), expected[i], i);
    }
    for (int outside : {8, 12, -1, INT_MIN, INT_MAX}) {
        check(Helper::getItemInfo(outside), expected[7], outside);
    }
}

TEST_F(TablesTest, AnimatedItemFrameNames) {
    const ItemInfo tile = Helper::getItemInfo(0);
    std::vector<std::string> names;
    for (int frame = tile.firstFrame; frame <= tile.lastFrame; ++frame) {
        names.push_back(tile.image + std::to_string(frame) + tile.imageSuffix);
    }
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "tile01_0.png");
    EXPECT_EQ(names.back(), "tile07_0.png");
}

TEST_F(TablesTest, Stages) {
    const struct {
        int stage;
        int unlock;
        int recover;
    } cases[] = {{0, 0, 0},        {1, 0, 300},    {2, 0, 600},     {3, 0, 900},     {4, 1, 1800},
                 {5, 3, 2700},     {6, 15, 3600},  {7, 30, 5400},   {8, 40, 6300},   {9, 50, 7200},
                 {10, 60, 8100},   {11, 65, 9000}, {12, 70, 10800}, {13, 80, 14400}, {14, 90, 18000},
                 {15, 100, 21600}, {16, 0, 0},     {-1, 0, 0},      {INT_MIN, 0, 0}, {INT_MAX, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Helper::getStageUnlockLevel(c.stage), c.unlock) << "stage " << c.stage;
        EXPECT_EQ(Helper::getStageRecoverSecond(c.stage), c.recover) << "stage " << c.stage;
    }
    EXPECT_EQ(Helper::getMaxStage(), 15);
    EXPECT_EQ(Helper::getStagePlayTime(1), 30.0f);
    EXPECT_EQ(Helper::getStagePlayTime(99), 30.0f);
    EXPECT_EQ(Helper::getPlayBonusCoin(), 2000);
}

TEST_F(TablesTest, TimeLeftCountsDown) {
    EXPECT_EQ(Helper::getTimeLeft(1), 0); // never played
    Helper::saveLastPlayDate(1, kNow - 100);
    EXPECT_EQ(Helper::getTimeLeft(1), 200);
    engine::Clock::advance(199);
    EXPECT_EQ(Helper::getTimeLeft(1), 1);
    engine::Clock::advance(1);
    EXPECT_EQ(Helper::getTimeLeft(1), 0);
    Helper::saveLastPlayDate(1, kNow - 400);
    EXPECT_EQ(Helper::getTimeLeft(1), 0);
    EXPECT_EQ(Helper::getSavedLastPlayDate(1), kNow - 400); // only a future start is rewritten
}

TEST_F(TablesTest, TimeLeftAfterTheClockWasSetBack) {
    Helper::saveLastPlayDate(15, kNow + 1000);
    EXPECT_EQ(Helper::getTimeLeft(15), 21600);
    EXPECT_EQ(Helper::getSavedLastPlayDate(15), kNow);
    engine::Clock::advance(600);
    EXPECT_EQ(Helper::getTimeLeft(15), 21000);

    // A start just inside the waiting time in the future is still restarted from now.
    Helper::saveLastPlayDate(1, kNow + 600 + 1);
    EXPECT_EQ(Helper::getTimeLeft(1), 300);
    EXPECT_EQ(Helper::getSavedLastPlayDate(1), kNow + 600);
}

TEST_F(TablesTest, TimeLeftWithTimesPast2038) {
    const std::int64_t later = 4'000'000'000; // beyond a 32-bit second count
    engine::Clock::set(later);
    Helper::saveLastPlayDate(2, later - 10);
    EXPECT_EQ(Helper::getTimeLeft(2), 590);
}

} // namespace
