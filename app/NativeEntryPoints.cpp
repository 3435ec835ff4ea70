// The calls the host activity makes into the game, exported under the JNI names of the host
// activity's native methods (the class path is the build setting GAME_HOST_CLASS). A phone's host
// makes them on its own user-interface thread (ad callbacks, remote values), never the game's, so
// each takes what it needs from its arguments at once and hands the work to the game's thread,
// which runs it at the start of the next frame: nothing here touches the scene, the store or the
// audio engine from the caller's thread. They check nothing else.
#include "JniNames.h"
#include "app/AppDelegate.h"
#include "app/bridge/JniHost.h"
#include "engine/core/GameThread.h"
#include "services/Helper.h"

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>

#define HOST_NATIVE(result, method, ...)                                                                     \
    extern "C" JNIEXPORT result JNICALL GAME_JNI_NAME(method)([[maybe_unused]] JNIEnv * env,                 \
                                                              jclass __VA_OPT__(, ) __VA_ARGS__)

namespace {

// The host installed when the VM loads the library; it lives as long as the process.
std::unique_ptr<JniHost>& installedHost() {
    static std::unique_ptr<JniHost> host;
    return host;
}

// The "no more login" flag for a host thread that asks for it: the store is the game thread's
// alone, so the game thread publishes what it holds here, and the host's own setting shows here
// at once, before its write has reached the store. Under one lock, so that a publication never
// overwrites a setting the store does not hold yet.
struct NoMoreLogin {
    std::mutex lock;
    // -1 until the game has published it or the host has set it.
    int value = -1;
    // The host's settings posted and not yet written.
    int writes = 0;
};

NoMoreLogin& noMoreLogin() {
    static NoMoreLogin flag;
    return flag;
}

// Game thread only.
void publishNoMoreLogin() {
    NoMoreLogin& flag = noMoreLogin();
    const std::lock_guard guard(flag.lock);
    if (flag.writes == 0) {
        flag.value = Helper::getNoMoreLogin() ? 1 : 0;
    }
}

} // namespace

// The VM calls this once when the host activity loads the library, on the activity's thread: the
// host class is looked up here, where the app's classes can be found, and from here on the game's
// host operations go to it through this VM. SDL, its own shared library, has its own JNI_OnLoad,
// which the VM calls when it loads SDL's library: each library's is looked up in that library.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    auto& host = installedHost();
    if (host && Host::current() == host.get()) {
        Host::setCurrent(nullptr);
    }
    host = std::make_unique<JniHost>(vm);
    Host::setCurrent(host.get());
    engine::GameThread::post(publishNoMoreLogin);
    return JNI_VERSION_1_6;
}

// A remote configuration value (kind 1: the newest sibling app's identifier, kind 2: its name). The
// text arrives as proper UTF-8, so a name with an emoji stays intact; a null string counts as an
// empty value, which the remote rules ignore.
HOST_NATIVE(void, processRemoteConfig, jint kind, jstring value) {
    const HostText text = JniHost::stringText(env, value);
    engine::GameThread::post([kind, value = text.value_or(std::string())] {
        Helper::processRemoteConfig(kind, value.c_str());
    });
}

// A reward video was watched to its end.
HOST_NATIVE(void, finishMovieAd) {
    engine::GameThread::post([] { Helper::movieSucceeded(); });
}

// An interstitial was shown: the moment (the next frame's) paces the next one.
HOST_NATIVE(void, interstitialAdShown) {
    engine::GameThread::post([] { Helper::interstitialAdShown(); });
}

HOST_NATIVE(void, setNoMoreLogin, jboolean value) {
    const bool on = value != 0;
    NoMoreLogin& flag = noMoreLogin();
    {
        const std::lock_guard guard(flag.lock);
        ++flag.writes;
        flag.value = on ? 1 : 0;
    }
    engine::GameThread::post([on] {
        Helper::setNoMoreLogin(on);
        NoMoreLogin& written = noMoreLogin();
        const std::lock_guard guard(written.lock);
        --written.writes;
    });
}

// The host waits for this answer, so it cannot wait for a frame: on the game's thread, with none
// of the host's settings on their way, it is read from the store; elsewhere it is what was last
// published. Asked before the game has read its saved state (before the first frame), it answers
// the store's default, false.
HOST_NATIVE(jboolean, getNoMoreLogin) {
    if (engine::GameThread::isCurrent()) {
        publishNoMoreLogin();
    }
    NoMoreLogin& flag = noMoreLogin();
    const std::lock_guard guard(flag.lock);
    return flag.value == 1 ? JNI_TRUE : JNI_FALSE;
}

// The native initialisation, at the start of the next frame: it writes the debug line under the
// tag "main" and puts an application object in the process-wide holder. The run loop makes one
// itself before its first frame, so a host that still asks finds it there and the running one
// is kept.
HOST_NATIVE(void, nativeInit) {
    engine::GameThread::post([] {
        if (AppDelegate::instance() == nullptr) {
            AppDelegate::nativeInit();
        }
    });
}
