// The JNI host against a real JVM: calls, answers, texts both ways, exceptions, missing methods.
#include "HostOperations.h"
#include "JavaTestVm.h"

#include "GameSettings.h"
#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "app/bridge/JniHost.h"
#include "engine/core/Director.h"
#include "engine/core/FrameScratch.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Japanese, and an emoji outside the basic plane (a surrogate pair in UTF-16, four bytes in UTF-8,
// six in the JVM's modified UTF-8).
constexpr const char* kJapanese = "日本語のテキスト";
constexpr const char* kJapaneseEscaped = R"(\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8)";
constexpr const char* kEmoji = "Coin \xF0\x9F\x98\x80 Cascade";
constexpr const char* kEmojiEscaped = R"(Coin \ud83d\ude00 Cascade)";

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaTestVm::reset();
        Host::setCurrent(&host);
    }
    void TearDown() override {
        Host::setCurrent(nullptr);
        engine::FrameScratch::clear();
        EXPECT_FALSE(JavaTestVm::env()->ExceptionCheck()) << "a call left a Java exception pending";
    }
    JniHost host{JavaTestVm::vm(), GAME_HOST_CLASS};
};

TEST_F(JniHostTest, EveryOperationReachesItsJavaMethodWithItsArguments) {
    for (const HostOperation& op : everyHostOperation()) {
        SCOPED_TRACE(op.name);
        op.call();
        EXPECT_EQ(JavaTestVm::takeCalls(), Calls{op.javaCall});
    }
}

TEST_F(JniHostTest, AnswersComeBackConverted) {
    JavaTestVm::script("isRectangleAdShown", "true");
    JavaTestVm::script("canShowRewardAd", "true");
    JavaTestVm::script("existPopupAd", "true");
    JavaTestVm::script("isAlreadyInstalled", "true");
    JavaTestVm::script("getFooterAdHeight", "168.75");
    JavaTestVm::script("getUserCountry", "JP");
    JavaTestVm::script("getAppVersion", "1.4.2");
    JavaTestVm::script("getOsVersionStr", "Android 14");
    JavaTestVm::script("getDeviceName", "Pixel 8");

    EXPECT_TRUE(AdControl::isRectangleAdShown());
    EXPECT_TRUE(AdControl::canShowRewardAd());
    EXPECT_TRUE(AdControl::existPopupAd());
    EXPECT_TRUE(AppPlatform::isAlreadyInstalled("com.example.b"));
    EXPECT_EQ(AppPlatform::getFooterAdHeight(), 168.75f);
    EXPECT_STREQ(AppPlatform::getUserCountry(), "JP");
    EXPECT_STREQ(AppPlatform::getAppVersion(), "1.4.2");
    EXPECT_STREQ(AppPlatform::getOsVersionStr(), "Android 14");
    EXPECT_STREQ(AppPlatform::getDeviceName(), "Pixel 8");
}

TEST_F(JniHostTest, NoStringIsHeldAfterACall) {
    // Argument strings and returned strings are only reachable through the local references the
    // host made; if any were left undeleted, the collector could not clear the Java side's weak
    // references to them.
    JavaTestVm::script("getAppVersion", "5.0");
    AppPlatform::composeMail("to@example.com", "subject", "body");
    AppPlatform::scheduleLocalNotification("again", 1.0f, false, 1, 1);
    EXPECT_STREQ(AppPlatform::getAppVersion(), "5.0");
    EXPECT_TRUE(JavaTestVm::callBool("everyCrossedStringCollected", "()Z"));
}

TEST_F(JniHostTest, AJavaNullTextIsNull) {
    // Unscripted, the Java host answers null.
    EXPECT_EQ(AppPlatform::getUserCountry(), nullptr);
    EXPECT_EQ(engine::FrameScratch::size(), 0u);
}

TEST_F(JniHostTest, AClassLackingTheMethodsGivesEveryFallback) {
    // BareHost has some of the names, with other descriptors: the look-up goes by both.
    JniHost bare(JavaTestVm::vm(), "coincascade/test/BareHost");
    Host::setCurrent(&bare);
    expectEveryFallback();
}

TEST_F(JniHostTest, AMissingClassGivesEveryFallback) {
    JniHost nowhere(JavaTestVm::vm(), "coincascade/test/NoSuchHost");
    Host::setCurrent(&nowhere);
    expectEveryFallback();
}

TEST_F(JniHostTest, ATextReturnedInAFrameIsReadableUntilTheFrameEnds) {
    JavaTestVm::script("getAppVersion", "2.0.1");
    JavaTestVm::script("getUserCountry", "DE");
    const char* version = AppPlatform::getAppVersion();
    const char* country = AppPlatform::getUserCountry();
    // Later calls in the same frame leave earlier texts intact.
    AppPlatform::getAppVersion();
    EXPECT_STREQ(version, "2.0.1");
    EXPECT_STREQ(country, "DE");
    engine::Director::instance().step(1.0f / 60.0f);
    EXPECT_EQ(engine::FrameScratch::size(), 0u);
}

TEST_F(JniHostTest, JapaneseAndEmojiCrossIntactBothWays) {
    for (const auto& [text, escaped] :
         {std::pair{kJapanese, kJapaneseEscaped}, std::pair{kEmoji, kEmojiEscaped}}) {
        SCOPED_TRACE(escaped);
        AppPlatform::copyText(text, text);
        EXPECT_EQ(JavaTestVm::takeCalls(),
                  Calls{std::string("copyText(\"") + escaped + "\",\"" + escaped + "\")"});
        JavaTestVm::script("getDeviceName", escaped);
        EXPECT_STREQ(AppPlatform::getDeviceName(), text);
        JavaTestVm::takeCalls();
    }
}

TEST_F(JniHostTest, InvalidUtf8ReachesJavaAsReplacementCharacters) {
    // An overlong '/', a stray continuation byte and an emoji cut short.
    AppPlatform::toApp("a\xC0\xAF"
                       "b\x80"
                       "c\xF0\x9F\x98");
    EXPECT_EQ(JavaTestVm::takeCalls(), Calls{R"(toApp("a\ufffd\ufffdb\ufffdc\ufffd"))"});
}

TEST_F(JniHostTest, AnExceptionThrownByTheHostIsClearedAndGivesTheFallback) {
    JavaTestVm::script("existPopupAd", "!throw");
    JavaTestVm::script("getUserCountry", "!throw");
    JavaTestVm::script("showFooterAd", "!throw");
    EXPECT_FALSE(AdControl::existPopupAd());
    EXPECT_EQ(AppPlatform::getUserCountry(), nullptr);
    AdControl::showFooterAd();
    EXPECT_FALSE(JavaTestVm::env()->ExceptionCheck());
    // The next call works as usual.
    JavaTestVm::script("canShowRewardAd", "true");
    EXPECT_TRUE(AdControl::canShowRewardAd());
    EXPECT_EQ(JavaTestVm::takeCalls(),
              (Calls{"existPopupAd()", "getUserCountry()", "showFooterAd()", "canShowRewardAd()"}));
}

TEST_F(JniHostTest, AnExceptionLeftPendingByOthersIsClearedFirst) {
    JavaTestVm::script("canShowRewardAd", "true");
    JNIEnv* env = JavaTestVm::env();
    jclass error = env->FindClass("java/lang/IllegalStateException");
    env->ThrowNew(error, "left by someone else");
    env->DeleteLocalRef(error);
    EXPECT_TRUE(AdControl::canShowRewardAd());
}

TEST_F(JniHostTest, ArgumentsThatDoNotFitTheDescriptorCallNothing) {
    EXPECT_FALSE(host.callStatic("sendScore", "(II)V", {std::int32_t{1}}).found);
    EXPECT_FALSE(host.callStatic("sendScore", "(II)V", {std::int32_t{1}, 2.0f}).found);
    EXPECT_FALSE(host.callStatic("toApp", "(Ljava/lang/Object;)V", {HostText{"x"}}).found);
    EXPECT_TRUE(JavaTestVm::takeCalls().empty());
}

TEST_F(JniHostTest, AThreadNotAttachedToTheVmIsAttachedForTheCall) {
    JavaTestVm::script("getAppVersion", "3.1");
    HostResult answer;
    jint afterwards = JNI_OK;
    JavaVM* vm = JavaTestVm::vm();
    std::thread other([&] {
        answer = host.callStatic("getAppVersion", "()Ljava/lang/String;", {});
        JNIEnv* env = nullptr;
        afterwards = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    });
    other.join();
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(std::get<HostText>(answer.value), HostText{"3.1"});
    // Detached again, so the thread can end without the VM waiting for it.
    EXPECT_EQ(afterwards, JNI_EDETACHED);
}

} // namespace
