// Layout measures by band, the bottom blank, and the clock and thousands formatting.
#include "services/Helper.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameSettings.h"
#include "app/bridge/RecordingHost.h"
#include "engine/core/Device.h"
#include "engine/core/View.h"
#include "tests/services/ServicesTest.h"

namespace {

class LayoutTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        savedFrame_ = engine::View::shared().frameSize();
    }
    void TearDown() override {
        engine::View::shared().setFrameSize(savedFrame_);
        ServicesTest::TearDown();
    }
    static void setFrame(float width, float height) { engine::View::shared().setFrameSize({width, height}); }

private:
    engine::Size savedFrame_;
};

struct FrameCase {
    const char* name;
    float width;
    float height;
    float upDownBar;    // pixels
    float sideBar;      // pixels
    float pointsPer100; // design points of 100 pixels
};

// The exact 19:10 and 9:5 frames give ratios that single precision rounds just below 1.9 and 1.8,
// so they belong to the band underneath, fitted by their width.
const FrameCase kFrames[] = {
    {"1080x1920", 1080, 1920, 1.5f, 0.0f, 640.0f / 1080.0f * 100.0f},
    {"1080x2160", 1080, 2160, 23.625f, 0.0f, 640.0f / 1080.0f * 100.0f},
    {"1536x2048", 1536, 2048, 0.0f, 85.3333f, 960.0f / 2048.0f * 100.0f},
    {"exact 19:10", 1000, 1900, 17.1875f, 0.0f, 64.0f},
    {"exact 9:5", 1000, 1800, 12.5f, 0.0f, 64.0f},
    {"1.92 in the tallest band", 1000, 1920, 0.0f, 9.2652f, 1252.0f / 1920.0f * 100.0f},
    {"1.65 in the 1066 band", 1000, 1650, 0.0f, 4.6904f, 1066.0f / 1650.0f * 100.0f},
    {"1.55 above the lowest band", 1000, 1550, 25.0f, 0.0f, 64.0f},
    {"exact 3:2", 1000, 1500, 0.0f, 0.0f, 64.0f},
};

TEST_F(LayoutTest, BarsAndScaleFollowTheBands) {
    for (const FrameCase& c : kFrames) {
        setFrame(c.width, c.height);
        EXPECT_NEAR(Helper::getUpDownBlackHeight(), c.upDownBar, 1e-3) << c.name;
        EXPECT_NEAR(Helper::getRightLeftBlackWidth(), c.sideBar, 1e-3) << c.name;
        EXPECT_NEAR(Helper::getDesignSize(100.0f), c.pointsPer100, 1e-3) << c.name;
    }
}

TEST_F(LayoutTest, BottomBlankCountsOnlyWhatReachesIntoTheDesignArea) {
    RecordingHost host;
    Host::setCurrent(&host);
    setFrame(1080, 2160); // bars of 23.625 pixels above and below
    host.answer("getFooterAdHeight", 150.0f);
    EXPECT_NEAR(Helper::getDownBlank(), 126.375f * 640.0f / 1080.0f, 1e-3);
    EXPECT_NEAR(Helper::getRealFooterH(), 126.375f * 640.0f / 1080.0f + 160.0f, 1e-3);

    // A banner lower than the bar is hidden by it.
    host.answer("getFooterAdHeight", 20.0f);
    EXPECT_EQ(Helper::getDownBlank(), 0.0f);
    // Asked afresh on every call, once per call.
    EXPECT_EQ(host.callsTo("getFooterAdHeight").size(), 3u);
}

TEST_F(LayoutTest, BottomBlankWithoutABannerIsZero) {
    setFrame(1080, 1920);
    EXPECT_EQ(Helper::getDownBlank(), 0.0f) << "no host";
    RecordingHost host;
    Host::setCurrent(&host);
    host.lack("getFooterAdHeight");
    EXPECT_EQ(Helper::getDownBlank(), 0.0f) << "no such method";
}

TEST_F(LayoutTest, ClockTextCountsEveryFieldToSixty) {
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},
        {59, "00:59"},
        {60, "01:00"},
        {61, "01:01"},
        {3599, "59:59"},
        {3600, "01:00:00"},
        {3661, "01:01:01"},
        {21600, "06:00:00"},
        {86400, "24:00:00"},
        {360000, "01:40:00:00"},
        {INT_MAX, "02:45:42:03:14:07"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Helper::addColon(seconds), text) << seconds;
    }
}

TEST_F(LayoutTest, ThousandsSeparators) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1,001"},
        {1234567, "1,234,567"},
        {1000000, "1,000,000"},
        {INT_MAX, "2,147,483,647"},
        {-1234, "-1234"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(Helper::addConma(n), text) << n;
    }
}

TEST_F(LayoutTest, SplitReadsPiecesLikeLines) {
    using Pieces = std::vector<std::string>;
    const std::pair<const char*, Pieces> cases[] = {
        {"a..b", {"a", "", "b"}}, {"a.", {"a"}},    {"", {}},         {"1.2.3", {"1", "2", "3"}},
        {".a", {"", "a"}},        {"..", {"", ""}}, {"abc", {"abc"}},
    };
    for (const auto& [text, pieces] : cases) {
        EXPECT_EQ(Helper::split(text, '.'), pieces) << '"' << text << '"';
    }
}

TEST_F(LayoutTest, StoreAddressCarriesTheIdentifierAndLanguageAsQueryValues) {
    engine::Device::setLanguage("ja");
    writeResource("Localized_ja", "\"language\" = \"ja\";\n");
    const std::string base = std::string("https://") + GAME_STORE_WEB_HOST + "/store/apps/details?id=";

    EXPECT_EQ(Helper::getAppStoreURLWithId("com.example.bubblebay"), base + "com.example.bubblebay&hl=ja");
    // An identifier from a remote value cannot add parameters or a fragment of its own.
    EXPECT_EQ(Helper::getAppStoreURLWithId("com.example.a&hl=xx#top"),
              base + "com.example.a%26hl%3Dxx%23top&hl=ja");
}

} // namespace
