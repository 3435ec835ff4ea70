// The JNI entry points: their exported names and each one's work done on the game's thread.
#include "JavaTestVm.h"

#include "GameSettings.h"
#include "JniNames.h"
#include "app/AppDelegate.h"
#include "app/bridge/JniHost.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/GameThread.h"
#include "engine/core/ProcessState.h"
#include "engine/io/SettingsStore.h"
#include "services/Helper.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// The natives of the Java host class are looked up by the JVM itself, by JNI's naming rule, in
// this program: the entry points are linked in statically, which a library announces with
// JNI_OnLoad_<name>. System.loadLibrary("coincascade_native") then finds them here. The JVM asks
// a library linked in this way for JNI 1.8 at least.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_coincascade_native(JavaVM* vm, void* reserved) {
    return JNI_OnLoad(vm, reserved) == JNI_VERSION_1_6 ? JNI_VERSION_1_8 : JNI_ERR;
}

namespace {

constexpr std::int64_t kNow = 1'700'000'000;

// Each host call is made from the thread that steps the frames and, as a phone's host makes it,
// from a Java thread of its own (ended before the test goes on): either way nothing of it may
// happen before the next frame, which runs it on the thread stepping it.
class NativeEntryPointsTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        // Loading the library runs JNI_OnLoad, which installs the JNI host (once per process:
        // loading it again does nothing).
        if (loadedHost == nullptr) {
            JavaTestVm::callVoid("loadNatives", "()V");
            loadedHost = Host::current();
        }
    }
    void SetUp() override {
        engine::SettingsStore::openShared(":memory:");
        engine::Clock::set(kNow);
    }
    void TearDown() override { engine::resetProcessState(); }
    // The Java method that makes the host call `name` from the thread of this case.
    static std::string method(const char* name) { return std::string(name) + (GetParam() ? "Elsewhere" : ""); }
    static void call(const char* name, const char* descriptor, const std::vector<jvalue>& args = {}) {
        JavaTestVm::callVoid(method(name).c_str(), descriptor, args);
    }
    static void nextFrame() { engine::Director::instance().step(1.0f / 60.0f); }
    static void deliver(int kind, const char* escapedValue) {
        jvalue args[2];
        args[0].i = kind;
        args[1].l = escapedValue != nullptr ? JavaTestVm::ascii(escapedValue) : nullptr;
        call("deliverRemoteConfig", "(ILjava/lang/String;)V", {args[0], args[1]});
        JavaTestVm::env()->DeleteLocalRef(args[1].l);
    }
    static inline Host* loadedHost = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Threads, NativeEntryPointsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FromAHostThread" : "FromTheGameThread";
                         });

TEST(NativeEntryPointsHostTest, LoadingTheLibraryInstallsAJniHostForTheHostClass) {
    JavaTestVm::callVoid("loadNatives", "()V");
    auto* jni = dynamic_cast<JniHost*>(Host::current());
    ASSERT_NE(jni, nullptr);
    EXPECT_EQ(jni->classPath(), GAME_HOST_CLASS);
    EXPECT_TRUE(jni->hasClass());
    // It reaches the Java host with the class it kept, from a thread of its own (attached for the
    // call), not the one that loaded the library.
    JavaTestVm::reset();
    JavaTestVm::script("getUserCountry", "FR");
    HostResult answer;
    std::thread([&] { answer = jni->callStatic("getUserCountry", "()Ljava/lang/String;", {}); }).join();
    EXPECT_EQ(std::get<HostText>(answer.value), HostText{"FR"});
}

TEST_P(NativeEntryPointsTest, RemoteConfigArrivesAsUtf8AtTheNextFrame) {
    const std::size_t waiting = engine::GameThread::pending();
    deliver(1, "com.example.first");
    deliver(1, "com.example.second");
    deliver(2, R"(Star \ud83d\ude00 \u30d1\u30ba\u30eb)");
    EXPECT_EQ(Helper::getNewAppId(), "-");
    EXPECT_EQ(engine::GameThread::pending(), waiting + 3);
    nextFrame();
    EXPECT_EQ(Helper::getNewAppId(), "com.example.second");
    EXPECT_EQ(Helper::getNewAppName(), "Star \xF0\x9F\x98\x80 パズル");
    // An empty and a null text are passed on as "" and ignored by the remote rules.
    deliver(2, "");
    deliver(2, nullptr);
    nextFrame();
    EXPECT_EQ(Helper::getNewAppName(), "Star \xF0\x9F\x98\x80 パズル");
    EXPECT_EQ(engine::GameThread::pending(), 0u);
}

TEST_P(NativeEntryPointsTest, InterstitialShownStoresTheMomentAtTheNextFrame) {
    call("reportInterstitialShown", "()V");
    EXPECT_TRUE(Helper::canShowInterstitialAdByTime());
    nextFrame();
    EXPECT_FALSE(Helper::canShowInterstitialAdByTime());
    EXPECT_EQ(engine::SettingsStore::shared().getInt64("last_inter_shown"), kNow);
}

TEST_P(NativeEntryPointsTest, FinishedMovieClearsTheMovieStagesWaitAtTheNextFrame) {
    Helper::saveMovieStage(7);
    Helper::saveLastPlayDate(7, kNow - 10);
    call("reportMovieFinished", "()V");
    EXPECT_EQ(Helper::getSavedLastPlayDate(7), kNow - 10);
    nextFrame();
    EXPECT_EQ(Helper::getSavedLastPlayDate(7), 0);
}

TEST_P(NativeEntryPointsTest, NoMoreLoginIsAnsweredAtOnceAndSavedAtTheNextFrame) {
    for (bool value : {true, false, true}) {
        jvalue arg;
        arg.z = value ? JNI_TRUE : JNI_FALSE;
        call("storeNoMoreLogin", "(Z)V", {arg});
        // The host reads back what it set before the store has it.
        EXPECT_EQ(JavaTestVm::callBool(method("readNoMoreLogin").c_str(), "()Z"), value);
        EXPECT_EQ(Helper::getNoMoreLogin(), !value);
        nextFrame();
        EXPECT_EQ(Helper::getNoMoreLogin(), value);
        EXPECT_EQ(JavaTestVm::callBool(method("readNoMoreLogin").c_str(), "()Z"), value);
    }
}

TEST_P(NativeEntryPointsTest, AHostThreadReadsNoMoreLoginAsTheGameLastReadIt) {
    for (bool value : {true, false}) {
        // Saved by the game itself: the host's thread learns it once the game's thread has read it.
        Helper::setNoMoreLogin(value);
        nextFrame();
        EXPECT_EQ(JavaTestVm::callBool("readNoMoreLogin", "()Z"), value);
        EXPECT_EQ(JavaTestVm::callBool(method("readNoMoreLogin").c_str(), "()Z"), value);
    }
}

TEST_P(NativeEntryPointsTest, NativeInitialisationCreatesTheApplicationObjectAtTheNextFrame) {
    AppDelegate::destroyInstance();
    call("startNative", "()V");
    EXPECT_EQ(AppDelegate::instance(), nullptr);
    nextFrame();
    AppDelegate* made = AppDelegate::instance();
    EXPECT_NE(made, nullptr);
    // The run loop's own object, made before its first frame, is kept.
    call("startNative", "()V");
    nextFrame();
    EXPECT_EQ(AppDelegate::instance(), made);
    AppDelegate::destroyInstance();
}

TEST(NativeLibraryTest, ExportsTheEntryPointsUnderTheirJniNames) {
    void* library = dlopen(TEST_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* method : {"processRemoteConfig", "finishMovieAd", "interstitialAdShown",
                               "setNoMoreLogin", "getNoMoreLogin", "nativeInit"}) {
        const std::string name = std::string(GAME_JNI_PREFIX_TEXT) + method;
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    }
    EXPECT_NE(dlsym(library, "JNI_OnLoad"), nullptr);
    dlclose(library);
}

} // namespace
