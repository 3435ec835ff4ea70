// The platform and ad calls through a recording host: methods, descriptors, answers and fallbacks.
#include "HostOperations.h"

#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "app/bridge/RecordingHost.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/FrameScratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

class AppPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Host::setCurrent(&host); }
    void TearDown() override {
        engine::Device::setPlatform({});
        Host::setCurrent(nullptr);
        engine::FrameScratch::clear();
    }
    RecordingHost host;
};

TEST_F(AppPlatformTest, EveryOperationCallsItsMethodWithItsDescriptorAndArguments) {
    for (const HostOperation& op : everyHostOperation()) {
        SCOPED_TRACE(op.name);
        host.clearCalls();
        op.call();
        ASSERT_EQ(host.calls().size(), 1u);
        const RecordingHost::Call& call = host.calls().front();
        EXPECT_EQ(call.name, op.name);
        EXPECT_EQ(call.descriptor, op.descriptor);
        EXPECT_EQ(call.args, op.args);
    }
}

TEST_F(AppPlatformTest, AnswersPassThrough) {
    host.answer("isRectangleAdShown", true);
    host.answer("canShowRewardAd", true);
    host.answer("existPopupAd", true);
    host.answer("isAlreadyInstalled", true);
    host.answer("getFooterAdHeight", 0.1f);
    host.answer("getUserCountry", "JP");
    host.answer("getAppVersion", "1.2.3");
    host.answer("getOsVersionStr", "14");
    host.answer("getDeviceName", "Pixel");

    EXPECT_TRUE(AdControl::isRectangleAdShown());
    EXPECT_TRUE(AdControl::canShowRewardAd());
    EXPECT_TRUE(AdControl::existPopupAd());
    EXPECT_TRUE(AppPlatform::isAlreadyInstalled("x"));
    EXPECT_EQ(AppPlatform::getFooterAdHeight(), 0.1f);
    EXPECT_STREQ(AppPlatform::getUserCountry(), "JP");
    EXPECT_STREQ(AppPlatform::getAppVersion(), "1.2.3");
    EXPECT_STREQ(AppPlatform::getOsVersionStr(), "14");
    EXPECT_STREQ(AppPlatform::getDeviceName(), "Pixel");
}

TEST_F(AppPlatformTest, MissingMethodsGiveTheFallbacks) {
    host.answer("isRectangleAdShown", true);
    host.answer("getFooterAdHeight", 50.0f);
    host.answer("getUserCountry", "JP");
    host.lackAll();
    expectEveryFallback();
}

TEST_F(AppPlatformTest, NoHostGivesTheFallbacks) {
    Host::setCurrent(nullptr);
    expectEveryFallback();
}

TEST_F(AppPlatformTest, OneMissingMethodLeavesTheOthers) {
    host.answer("getUserCountry", "DE");
    host.answer("getAppVersion", "2.0");
    host.lack("getUserCountry");
    EXPECT_EQ(AppPlatform::getUserCountry(), nullptr);
    EXPECT_STREQ(AppPlatform::getAppVersion(), "2.0");
}

TEST_F(AppPlatformTest, AnAnswerOfTheWrongTypeGivesTheFallback) {
    host.answer("existPopupAd", 1.0f);
    host.answer("getFooterAdHeight", true);
    host.answer("getDeviceName", false);
    EXPECT_FALSE(AdControl::existPopupAd());
    EXPECT_EQ(AppPlatform::getFooterAdHeight(), 0.0f);
    EXPECT_EQ(AppPlatform::getDeviceName(), nullptr);
}

TEST_F(AppPlatformTest, TextResultsLiveUntilTheEndOfTheFrame) {
    host.answer("getAppVersion", "1.0.7");
    const char* first = AppPlatform::getAppVersion();
    host.answer("getAppVersion", "9.9.9");
    const char* second = AppPlatform::getAppVersion();
    // Both texts of this frame are still intact, each its own copy.
    EXPECT_STREQ(first, "1.0.7");
    EXPECT_STREQ(second, "9.9.9");
    EXPECT_EQ(engine::FrameScratch::size(), 2u);
    // The frame step ends the frame and with it the texts.
    engine::Director::instance().step(1.0f / 60.0f);
    EXPECT_EQ(engine::FrameScratch::size(), 0u);
}

TEST_F(AppPlatformTest, AHostNullTextStaysNull) {
    host.answer("getUserCountry", HostText{});
    EXPECT_EQ(AppPlatform::getUserCountry(), nullptr);
    EXPECT_EQ(engine::FrameScratch::size(), 0u);
}

TEST_F(AppPlatformTest, DoNothingOperationsHaveFixedResultsAndCallNoHost) {
    AppPlatform::loginGame();
    AppPlatform::convertSavedDataToVer2();
    AppPlatform::registerRemoteNotification();
    AppPlatform::showATTDialog();
    AppPlatform::goATTSetting();
    EXPECT_EQ(AppPlatform::getSafeareaBottomY(), 0.0f);
    EXPECT_TRUE(AppPlatform::isIdfaAvailable());
    EXPECT_FALSE(AppPlatform::isATTStatusNotDetermined());
    EXPECT_TRUE(host.calls().empty());
}

// Where the platform has its own tracking permission, the four tracking operations are the host's.
TEST_F(AppPlatformTest, TrackingOperationsAskTheHostOnlyOffAndroid) {
    const struct {
        const char* platform;
        bool scripted;
        bool hostAnswer;
        bool available;
        bool undecided;
        std::vector<std::string> calls;
    } cases[] = {
        {"android", true, false, true, false, {}},
        {"ios",
         true,
         false,
         false,
         false,
         {"isIdfaAvailable", "isATTStatusNotDetermined", "showATTDialog", "goATTSetting"}},
        {"ios",
         true,
         true,
         true,
         true,
         {"isIdfaAvailable", "isATTStatusNotDetermined", "showATTDialog", "goATTSetting"}},
        {"ios",
         false,
         true,
         false,
         false,
         {"isIdfaAvailable", "isATTStatusNotDetermined", "showATTDialog", "goATTSetting"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.scripted ? " scripted " : " missing ") +
                     (c.hostAnswer ? "true" : "false"));
        RecordingHost scripted;
        Host::setCurrent(&scripted);
        scripted.lackAll(!c.scripted);
        scripted.answer("isIdfaAvailable", c.hostAnswer);
        scripted.answer("isATTStatusNotDetermined", c.hostAnswer);
        engine::Device::setPlatform(c.platform);
        EXPECT_EQ(AppPlatform::isIdfaAvailable(), c.available);
        EXPECT_EQ(AppPlatform::isATTStatusNotDetermined(), c.undecided);
        AppPlatform::showATTDialog();
        AppPlatform::goATTSetting();
        EXPECT_EQ(scripted.callNames(), c.calls);
        for (const RecordingHost::Call& call : scripted.calls()) {
            EXPECT_EQ(call.descriptor, call.name.rfind("is", 0) == 0 ? "()Z" : "()V") << call.name;
        }
        Host::setCurrent(&host);
    }
}

// The one table of host methods and the operations the tests run agree: a method added to the
// table without an operation here (or one asked for only off Android) fails.
TEST(HostMethodTable, EveryMethodHasItsOperation) {
    std::set<std::string_view> fromOperations;
    for (const HostOperation& op : everyHostOperation()) {
        EXPECT_TRUE(fromOperations.insert(op.name).second) << op.name << " twice";
    }
    for (std::string_view offAndroid :
         {"isIdfaAvailable", "isATTStatusNotDetermined", "showATTDialog", "goATTSetting"}) {
        fromOperations.insert(offAndroid);
    }
    std::set<std::string_view> fromTable;
    for (const HostMethod& method : HostMethods::all) {
        EXPECT_TRUE(fromTable.insert(method.name).second) << method.name << " twice in the table";
    }
    EXPECT_EQ(fromOperations, fromTable);
}

TEST_F(AppPlatformTest, StoreAndHomepageOpenHelpersAddresses) {
    AppPlatform::toStore("com.example.sibling");
    AppPlatform::toHomepage();
    ASSERT_EQ(host.callNames(), (std::vector<std::string>{"toWebsite", "toWebsite"}));
    const auto* store = std::get_if<HostText>(&host.calls()[0].args.at(0));
    const auto* home = std::get_if<HostText>(&host.calls()[1].args.at(0));
    ASSERT_TRUE(store && store->has_value());
    ASSERT_TRUE(home && home->has_value());
    EXPECT_EQ(store->value().rfind("https://", 0), 0u);
    EXPECT_NE(store->value().find("id=com.example.sibling"), std::string::npos);
    EXPECT_EQ(home->value().rfind("https://", 0), 0u);
    EXPECT_NE(home->value().find("/app/"), std::string::npos);
}

} // namespace
