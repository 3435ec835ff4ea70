/*
 * Checks AdControl and AppPlatform in both directions: the name, descriptor and arguments that
 * reach the current Host, and the value a caller gets when the host answers, answers null, answers
 * with another type, lacks the method or is absent. The fixture makes a RecordingHost the current
 * host before a test runs; the test scripts it, makes static calls, then reads the recorded calls
 * or the results. Text results live in engine::FrameScratch, shared state like the current host,
 * so the fixture resets both afterwards. One table of operations serves the call check and the
 * fallback check.
 */
#include "app/AppPlatform.h"
#include "app/AdControl.h"
#include "app/RecordingHost.h"
#include "engine/core/Director.h"
#include "engine/core/FrameScratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// One row: a call to make, and the method name, JNI descriptor and arguments the host must see
// because of it. The plain pointers suffice because the rows fill them from string literals.
struct Operation {
    const char* name;
    const char* descriptor;
    // Returns nothing, so getters fit the same table as void operations; their results are dropped
    // here and checked in separate tests.
    std::function<void()> call;
    // In call order. The held type counts as well as the value, so an int32 1 does not equal true.
    std::vector<HostArg> args;
};

// Every host operation with the arguments it is called with here and what must reach the host.
std::vector<Operation> everyOperation() {
    // The arguments are spelled to match the descriptor: "(II)V" goes with two std::int32_t
    // values, while F and Z need a float and a bool. HostText{} without a text is a null string,
    // as in the second argument of commonShare.
    return {
        {"doAtFirst", "()V", [] { AdControl::doAtFirst(); }, {}},
        {"getRemoteConfig", "()V", [] { AdControl::getRemoteConfig(); }, {}},
        {"setConsent", "()V", [] { AdControl::setConsent(); }, {}},
        {"showFooterAd", "()V", [] { AdControl::showFooterAd(); }, {}},
        {"hideFooterAd", "()V", [] { AdControl::hideFooterAd(); }, {}},
        {"retryLoadFooterAd", "()V", [] { AdControl::retryLoadFooterAd(); }, {}},
        {"loadRectangleAd", "()V", [] { AdControl::loadRectangleAd(); }, {}},
        {"showRectangleAd", "()V", [] { AdControl::showRectangleAd(); }, {}},
        {"hideRectangleAd", "()V", [] { AdControl::hideRectangleAd(); }, {}},
        {"isRectangleAdShown", "()Z", [] { AdControl::isRectangleAdShown(); }, {}},
        {"showInterstitialAd", "()V", [] { AdControl::showInterstitialAd(); }, {}},
        {"showRewardAd", "()V", [] { AdControl::showRewardAd(); }, {}},
        {"canShowRewardAd", "()Z", [] { AdControl::canShowRewardAd(); }, {}},
        {"retryLoadRewardAd", "()V", [] { AdControl::retryLoadRewardAd(); }, {}},
        {"existPopupAd", "()Z", [] { AdControl::existPopupAd(); }, {}},
        {"sendScore",
         "(II)V",
         [] { AppPlatform::sendScore(2, 123456); },
         {std::int32_t{2}, std::int32_t{123456}}},
        {"showLeaderBoard", "()V", [] { AppPlatform::showLeaderBoard(); }, {}},
        {"getOsVersionStr", "()Ljava/lang/String;", [] { AppPlatform::getOsVersionStr(); }, {}},
        {"getAppVersion", "()Ljava/lang/String;", [] { AppPlatform::getAppVersion(); }, {}},
        {"getDeviceName", "()Ljava/lang/String;", [] { AppPlatform::getDeviceName(); }, {}},
        {"getUserCountry", "()Ljava/lang/String;", [] { AppPlatform::getUserCountry(); }, {}},
        {"getFooterAdHeight", "()F", [] { AppPlatform::getFooterAdHeight(); }, {}},
        {"toWebsite",
         "(Ljava/lang/String;)V",
         [] { AppPlatform::toWebsite("https://a.example/x"); },
         {HostText{"https://a.example/x"}}},
        {"toApp",
         "(Ljava/lang/String;)V",
         [] { AppPlatform::toApp("com.example.other"); },
         {HostText{"com.example.other"}}},
        {"isAlreadyInstalled",
         "(Ljava/lang/String;)Z",
         [] { AppPlatform::isAlreadyInstalled("com.example.b"); },
         {HostText{"com.example.b"}}},
        {"scheduleLocalNotification",
         "(Ljava/lang/String;FZII)V",
         [] { AppPlatform::scheduleLocalNotification("again", 259200.0f, true, 1, 3); },
         {HostText{"again"}, 259200.0f, true, std::int32_t{1}, std::int32_t{3}}},
        {"unscheduleAllLocalNotification", "()V", [] { AppPlatform::unscheduleAllLocalNotification(); }, {}},
        {"composeMail",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [] { AppPlatform::composeMail("to@example.com", "subject", "body"); },
         {HostText{"to@example.com"}, HostText{"subject"}, HostText{"body"}}},
        {"copyText",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { AppPlatform::copyText("text", "notice"); },
         {HostText{"text"}, HostText{"notice"}}},
        {"commonShare",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { AppPlatform::commonShare("share", nullptr); },
         {HostText{"share"}, HostText{}}},
        {"exitApp", "()V", [] { AppPlatform::exitApp(); }, {}},
    };
}

class AppPlatformTest : public ::testing::Test {
protected:
    // The host is passed by address, so it must outlive its time as the current host.
    void SetUp() override { Host::setCurrent(&host); }
    void TearDown() override {
        // The host is a member and dies with the fixture right after this, so the shared pointer
        // must be withdrawn first or it would dangle.
        Host::setCurrent(nullptr);
        // Texts left over from one test would be counted by the size checks of the next.
        engine::FrameScratch::clear();
    }
    RecordingHost host;
};

// Runs the table row by row and compares the one recorded call with the row.
TEST_F(AppPlatformTest, EveryOperationCallsItsMethodWithItsDescriptorAndArguments) {
    for (const Operation& op : everyOperation()) {
        SCOPED_TRACE(op.name);
        // Without this the calls of earlier rows would pile up and the count of one would fail
        // from the second row on.
        host.clearCalls();
        op.call();
        // Fatal on purpose: with no recorded call, front() on the empty list would be undefined.
        // It also catches an operation that calls the host twice.
        ASSERT_EQ(host.calls().size(), 1u);
        const RecordingHost::Call& call = host.calls().front();
        EXPECT_EQ(call.name, op.name);
        EXPECT_EQ(call.descriptor, op.descriptor);
        EXPECT_EQ(call.args, op.args);
    }
}

// The scripted answers differ from the fallbacks (true against false, 0.1 against 0, a text
// against null), so an answer lost on the way cannot pass unnoticed.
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
    // An exact comparison is right here, since the float is handed through with no arithmetic done
    // on it.
    EXPECT_EQ(AppPlatform::getFooterAdHeight(), 0.1f);
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_STREQ(AppPlatform::getUserCountry(), "JP");
    EXPECT_STREQ(AppPlatform::getAppVersion(), "1.2.3");
    EXPECT_STREQ(AppPlatform::getOsVersionStr(), "14");
    EXPECT_STREQ(AppPlatform::getDeviceName(), "Pixel");
}

// The fallbacks must hold both with no host at all and with a host that lacks the methods.
void expectFallbacks() {
    // The fallback follows the result type: false for a bool, 0 for a float and a null pointer,
    // not "", for a text. Callers of the text getters must therefore test for null.
    EXPECT_FALSE(AdControl::isRectangleAdShown());
    EXPECT_FALSE(AdControl::canShowRewardAd());
    EXPECT_FALSE(AdControl::existPopupAd());
    EXPECT_FALSE(AppPlatform::isAlreadyInstalled("com.example.b"));
    EXPECT_EQ(AppPlatform::getFooterAdHeight(), 0.0f);
    EXPECT_EQ(AppPlatform::getOsVersionStr(), nullptr);
    EXPECT_EQ(AppPlatform::getAppVersion(), nullptr);
    EXPECT_EQ(AppPlatform::getDeviceName(), nullptr);
    EXPECT_EQ(AppPlatform::getUserCountry(), nullptr);
    // Runs the void operations too; nothing is compared, they just have to return normally.
    for (const Operation& op : everyOperation()) {
        op.call();
    }
}

TEST_F(AppPlatformTest, MissingMethodsGiveTheFallbacks) {
    host.answer("isRectangleAdShown", true);
    host.answer("getFooterAdHeight", 50.0f);
    host.answer("getUserCountry", "JP");
    // Comes after the answers, so the test also shows that a lacking method wins over an answer
    // scripted for it: the footer height is 0, not 50.
    host.lackAll();
    expectFallbacks();
}

TEST_F(AppPlatformTest, NoHostGivesTheFallbacks) {
    // SetUp has already installed the host, so it has to be taken away again. TearDown repeating
    // this does no harm.
    Host::setCurrent(nullptr);
    expectFallbacks();
}

TEST_F(AppPlatformTest, OneMissingMethodLeavesTheOthers) {
    host.answer("getUserCountry", "DE");
    host.answer("getAppVersion", "2.0");
    host.lack("getUserCountry");
    EXPECT_EQ(AppPlatform::getUserCountry(), nullptr);
    EXPECT_STREQ(AppPlatform::getAppVersion(), "2.0");
}

// An answer of another type is dropped, not converted: 1.0f would convert to true and true to 1.0,
// yet the results are false and 0.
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
    // The caller does not own this text; the pointer is kept across the second call to show that a
    // later answer does not overwrite it.
    const char* first = AppPlatform::getAppVersion();
    host.answer("getAppVersion", "9.9.9");
    const char* second = AppPlatform::getAppVersion();
    // Both texts of this frame are still intact, each its own copy.
    EXPECT_STREQ(first, "1.0.7");
    EXPECT_STREQ(second, "9.9.9");
    // Two calls of the same method make two entries: a text is not reused within the frame.
    EXPECT_EQ(engine::FrameScratch::size(), 2u);
    // The frame step ends the frame and with it the texts.
    engine::Director::instance().step(1.0f / 60.0f);
    // From here on first and second must not be read, so only the size is checked.
    EXPECT_EQ(engine::FrameScratch::size(), 0u);
}

// Here the method exists and answers null. The caller sees the same null as for a missing method,
// and no scratch entry is made for it.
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
    // True, unlike the fallback for a bool, so this result is fixed and not the outcome of a
    // failed host call.
    EXPECT_TRUE(AppPlatform::isIdfaAvailable());
    EXPECT_FALSE(AppPlatform::isATTStatusNotDetermined());
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(AppPlatformTest, StoreAndHomepageOpenHelpersAddresses) {
    AppPlatform::toStore("com.example.sibling");
    AppPlatform::toHomepage();
    // Both helpers go through toWebsite. The check is fatal because the next lines index the two
    // calls.
    ASSERT_EQ(host.callNames(), (std::vector<std::string>{"toWebsite", "toWebsite"}));
    // get_if gives a null pointer if the argument holds another type, which the assertions below
    // turn into a plain failure before value() is used.
    const auto* store = std::get_if<HostText>(&host.calls()[0].args.at(0));
    const auto* home = std::get_if<HostText>(&host.calls()[1].args.at(0));
    ASSERT_TRUE(store && store->has_value());
    ASSERT_TRUE(home && home->has_value());
    // rfind with start 0 can match at the very beginning only, so this is a "starts with" test;
    // any other text gives npos.
    EXPECT_EQ(store->value().rfind("https://", 0), 0u);
    EXPECT_NE(store->value().find("id=com.example.sibling"), std::string::npos);
    EXPECT_EQ(home->value().rfind("https://", 0), 0u);
    EXPECT_NE(home->value().find("/app/"), std::string::npos);
}

} // namespace
