// The phone's main: the data folder found in the app's package, then the shared run loop.
#include "app/RunLoop.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#if defined(__ANDROID__)
#include "app/bridge/JniHost.h"

#include <jni.h>
#endif

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

#if defined(__ANDROID__)
// The app's package (its APK, a zip), whose assets/ hold the game data; asked of the activity.
std::string defaultDataFolder() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (env == nullptr || activity == nullptr) {
        return {};
    }
    std::string path;
    jclass type = env->GetObjectClass(activity);
    jmethodID method = env->GetMethodID(type, "getPackageCodePath", "()Ljava/lang/String;");
    if (method != nullptr) {
        auto text = static_cast<jstring>(env->CallObjectMethod(activity, method));
        if (!env->ExceptionCheck() && text != nullptr) {
            path = JniHost::stringText(env, text).value_or("");
        }
        if (text != nullptr) {
            env->DeleteLocalRef(text);
        }
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(activity);
    return path;
}
#else
// Beside the program, as an installed copy keeps it.
std::string defaultDataFolder() {
    std::string folder;
    if (char* base = SDL_GetBasePath()) {
        folder = std::string(base) + "resources";
        SDL_free(base);
    }
    return folder;
}
#endif

} // namespace

// The phone's entry: SDL's activity starts the game's thread here once the app's window can be
// made. The arguments are the activity's own, none on a phone, where the game data is the app's
// package: a run of this entry elsewhere may name the game data's folder or archive (`--data DIR`) and end
// after a number of frames (`--frames N`), saying then which screen it stopped on and which renderer drew it.
extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char** argv) {
    std::string data;
    int frames = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        if (name == "--data") {
            data = argv[i + 1];
        } else if (name == "--frames") {
            frames = std::atoi(argv[i + 1]);
        }
    }
    if (data.empty()) {
        data = defaultDataFolder();
    }
    RunLoop loop;
    if (frames >= 0) {
        loop.hooks().finished = [&loop, frames] { return loop.frames() >= frames; };
    }
    if (!loop.start(data)) {
        return 1;
    }
    const int status = loop.run();
    if (frames >= 0) {
        const engine::Scene* scene = engine::Director::instance().runningScene();
        const std::string screen =
            scene != nullptr && !scene->children().empty() ? scene->children().front()->getName() : "(none)";
        engine::Log::write(engine::Log::Level::Info, "stopped after " + std::to_string(loop.frames()) +
                                                         " frames on " + screen + ", drawn with " +
                                                         loop.renderer()->driverName());
    }
    return status;
}
