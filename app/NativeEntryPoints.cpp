#include "JniNames.h"
#include "app/AppDelegate.h"
#include "app/bridge/JniHost.h"
#include "services/Helper.h"

#include <jni.h>

#include <memory>

// The calls the host activity makes into the game, exported under the JNI names of the host
// activity's native methods (the class path is the build setting GAME_HOST_CLASS). Each does its
// work at once on the calling thread, which the host keeps to the engine's thread; they check
// nothing else.

#define HOST_NATIVE(result, method, ...)                                                                     \
    extern "C" JNIEXPORT result JNICALL GAME_JNI_NAME(method)([[maybe_unused]] JNIEnv * env,                 \
                                                              jclass __VA_OPT__(, ) __VA_ARGS__)

namespace {

// The host installed when the VM loads the library; it lives as long as the process.
std::unique_ptr<JniHost>& installedHost() {
    static std::unique_ptr<JniHost> host;
    return host;
}

} // namespace

// The VM calls this once when the host activity loads the library: from here on the game's host
// operations go to the host activity class through this VM.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    auto& host = installedHost();
    if (host && Host::current() == host.get()) {
        Host::setCurrent(nullptr);
    }
    host = std::make_unique<JniHost>(vm);
    Host::setCurrent(host.get());
    return JNI_VERSION_1_6;
}

// A remote configuration value (kind 1: the newest sibling app's identifier, kind 2: its name). The
// text arrives as proper UTF-8, so a name with an emoji stays intact; a null string counts as an
// empty value, which the remote rules ignore.
HOST_NATIVE(void, processRemoteConfig, jint kind, jstring value) {
    const HostText text = JniHost::stringText(env, value);
    Helper::processRemoteConfig(kind, text ? text->c_str() : "");
}

// A reward video was watched to its end.
HOST_NATIVE(void, finishMovieAd) {
    Helper::movieSucceeded();
}

// An interstitial was shown: the moment paces the next one.
HOST_NATIVE(void, interstitialAdShown) {
    Helper::interstitialAdShown();
}

HOST_NATIVE(void, setNoMoreLogin, jboolean value) {
    Helper::setNoMoreLogin(value != 0);
}

HOST_NATIVE(jboolean, getNoMoreLogin) {
    return Helper::getNoMoreLogin() ? JNI_TRUE : JNI_FALSE;
}

// The native initialisation: the host activity calls it once after loading the library and before
// launch. It writes the debug line under the tag "main" and puts a new application object in the
// process-wide holder.
HOST_NATIVE(void, nativeInit) {
    AppDelegate::nativeInit();
}
