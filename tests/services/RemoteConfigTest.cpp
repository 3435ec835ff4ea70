// Remote values from the host and their notices, over-long texts, and the interstitial pacing.
#include "services/Helper.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/io/DataFaults.h"
#include "tests/services/ServicesTest.h"

namespace {

using RemoteConfigTest = ServicesTest;

bool anyNotice() {
    return Helper::shouldCheckNewAppAtWeb() || Helper::shouldCheckNewAppAtStore();
}

void clearNotices() {
    Helper::setCheckNewAppAtWeb(false);
    Helper::setCheckNewAppAtStore(false);
}

TEST_F(RemoteConfigTest, FirstIdentifierIsStoredSilentlyAndEachChangeRaisesBothNotices) {
    Helper::processRemoteConfig(1, "com.example.first");
    EXPECT_EQ(Helper::getNewAppId(), "com.example.first");
    EXPECT_FALSE(anyNotice());

    Helper::processRemoteConfig(1, "com.example.second");
    EXPECT_EQ(Helper::getNewAppId(), "com.example.second");
    EXPECT_TRUE(Helper::shouldCheckNewAppAtWeb());
    EXPECT_TRUE(Helper::shouldCheckNewAppAtStore());

    // The same identifier again, an empty one or none at all: no change, no notice.
    clearNotices();
    Helper::processRemoteConfig(1, "com.example.second");
    Helper::processRemoteConfig(1, "");
    Helper::processRemoteConfig(1, nullptr);
    EXPECT_EQ(Helper::getNewAppId(), "com.example.second");
    EXPECT_FALSE(anyNotice());
}

TEST_F(RemoteConfigTest, NameIsStoredWithoutNoticesAndOtherKindsAreIgnored) {
    Helper::processRemoteConfig(2, "Bubble Bay");
    EXPECT_EQ(Helper::getNewAppName(), "Bubble Bay");
    Helper::processRemoteConfig(2, "");
    EXPECT_EQ(Helper::getNewAppName(), "Bubble Bay");
    Helper::processRemoteConfig(2, "Jelly Jump");
    EXPECT_EQ(Helper::getNewAppName(), "Jelly Jump");
    EXPECT_FALSE(anyNotice());

    Helper::processRemoteConfig(3, "com.example.third");
    Helper::processRemoteConfig(0, "com.example.third");
    EXPECT_EQ(Helper::getNewAppId(), "-");
    EXPECT_EQ(Helper::getNewAppName(), "Jelly Jump");
    EXPECT_FALSE(anyNotice());
}

// A name or identifier longer than any app's is ignored with one line; the last good one stays.
TEST_F(RemoteConfigTest, TextsLongerThanAnyAppsAreIgnored) {
    Helper::processRemoteConfig(2, "Jelly Jump");
    Helper::processRemoteConfig(1, "com.example.first");
    const std::string longest(256, 'n');
    const std::string tooLong(120000, 'n');
    engine::DataFaults::clear();
    testing::internal::CaptureStderr();
    Helper::processRemoteConfig(2, tooLong.c_str());
    Helper::processRemoteConfig(1, tooLong.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "remote config: the new app's name is 120000 bytes long; a remote text may be 256; ignored\n"
              "remote config: the new app's identifier is 120000 bytes long; a remote text may be 256; ignored\n");
    EXPECT_EQ(Helper::getNewAppName(), "Jelly Jump");
    EXPECT_EQ(Helper::getNewAppId(), "com.example.first");
    EXPECT_FALSE(anyNotice());
    Helper::processRemoteConfig(2, longest.c_str());
    EXPECT_EQ(Helper::getNewAppName(), longest);
    engine::DataFaults::clear();
}

TEST_F(RemoteConfigTest, OneInterstitialEveryTwoHundredSeconds) {
    EXPECT_TRUE(Helper::canShowInterstitialAdByTime()) << "a first ad may come at any time";

    const std::int64_t shownAt = kNow;
    Helper::interstitialAdShown();
    reopenStore(); // the time is durable

    const std::pair<std::int64_t, bool> cases[] = {
        {shownAt, false}, {shownAt + 199, false}, {shownAt + 200, true}, {shownAt - 1, true}};
    for (const auto& [now, allowed] : cases) {
        engine::Clock::set(now);
        EXPECT_EQ(Helper::canShowInterstitialAdByTime(), allowed) << now - shownAt;
    }
}

} // namespace
