#include "app/RunLoop.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

// The phone's entry: SDL's activity starts the game's thread here once the app's window can be
// made. The arguments are the activity's own, none on a phone: a run of this entry elsewhere may
// name the game data's folder (`--data DIR`) and end after a number of frames (`--frames N`),
// saying then which screen it stopped on.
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
        // Beside the program, as an installed copy keeps it.
        if (char* base = SDL_GetBasePath()) {
            data = std::string(base) + "resources";
            SDL_free(base);
        }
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
        engine::Log::write(engine::Log::Level::Info,
                           "stopped after " + std::to_string(loop.frames()) + " frames on " + screen);
    }
    return status;
}
