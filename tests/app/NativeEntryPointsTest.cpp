#include "JavaTestVm.h"

#include "GameSettings.h"
#include "JniNames.h"
#include "app/AppDelegate.h"
#include "app/bridge/JniHost.h"
#include "engine/core/Clock.h"
#include "engine/core/ProcessState.h"
#include "engine/io/SettingsStore.h"
#include "services/Helper.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>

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

class NativeEntryPointsTest : public ::testing::Test {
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
    static void deliver(int kind, const char* escapedValue) {
        jvalue args[2];
        args[0].i = kind;
        args[1].l = escapedValue != nullptr ? JavaTestVm::ascii(escapedValue) : nullptr;
        JavaTestVm::callVoid("deliverRemoteConfig", "(ILjava/lang/String;)V", {args[0], args[1]});
        JavaTestVm::env()->DeleteLocalRef(args[1].l);
    }
    static inline Host* loadedHost = nullptr;
};

TEST_F(NativeEntryPointsTest, LoadingTheLibraryInstallsAJniHostForTheHostClass) {
    auto* jni = dynamic_cast<JniHost*>(loadedHost);
    ASSERT_NE(jni, nullptr);
    EXPECT_EQ(jni->classPath(), GAME_HOST_CLASS);
    // It reaches the Java host.
    JavaTestVm::reset();
    JavaTestVm::script("getUserCountry", "FR");
    const HostResult answer = jni->callStatic("getUserCountry", "()Ljava/lang/String;", {});
    EXPECT_EQ(std::get<HostText>(answer.value), HostText{"FR"});
}

TEST_F(NativeEntryPointsTest, RemoteConfigArrivesAsUtf8) {
    deliver(1, "com.example.first");
    deliver(1, "com.example.second");
    deliver(2, R"(Star \ud83d\ude00 \u30d1\u30ba\u30eb)");
    EXPECT_EQ(Helper::getNewAppId(), "com.example.second");
    EXPECT_EQ(Helper::getNewAppName(), "Star \xF0\x9F\x98\x80 パズル");
    // An empty and a null text are passed on as "" and ignored by the remote rules.
    deliver(2, "");
    deliver(2, nullptr);
    EXPECT_EQ(Helper::getNewAppName(), "Star \xF0\x9F\x98\x80 パズル");
}

TEST_F(NativeEntryPointsTest, InterstitialShownStoresTheMoment) {
    EXPECT_TRUE(Helper::canShowInterstitialAdByTime());
    JavaTestVm::callVoid("reportInterstitialShown", "()V");
    EXPECT_FALSE(Helper::canShowInterstitialAdByTime());
    EXPECT_EQ(engine::SettingsStore::shared().getInt64("last_inter_shown"), kNow);
}

TEST_F(NativeEntryPointsTest, FinishedMovieClearsTheMovieStagesWait) {
    Helper::saveMovieStage(7);
    Helper::saveLastPlayDate(7, kNow - 10);
    JavaTestVm::callVoid("reportMovieFinished", "()V");
    EXPECT_EQ(Helper::getSavedLastPlayDate(7), 0);
}

TEST_F(NativeEntryPointsTest, NoMoreLoginIsKeptInTheSavedState) {
    for (bool value : {true, false, true}) {
        jvalue arg;
        arg.z = value ? JNI_TRUE : JNI_FALSE;
        JavaTestVm::callVoid("storeNoMoreLogin", "(Z)V", {arg});
        EXPECT_EQ(Helper::getNoMoreLogin(), value);
        EXPECT_EQ(JavaTestVm::callBool("readNoMoreLogin", "()Z"), value);
    }
}

TEST_F(NativeEntryPointsTest, NativeInitialisationCreatesTheApplicationObject) {
    AppDelegate::destroyInstance();
    JavaTestVm::callVoid("startNative", "()V");
    EXPECT_NE(AppDelegate::instance(), nullptr);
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
