// Renders the puzzle board headless to PNG files for looking at: the board as it opens (with the
// how-to-play panel on a fresh profile) and after the panel's OK (the countdown band).
//
//   puzzle_screenshot MODE HEIGHT OUT_PREFIX
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "puzzle/GameLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MODE HEIGHT OUT_PREFIX\n", argv[0]);
        return 2;
    }
    const int mode = std::atoi(argv[1]);
    const float height = static_cast<float>(std::atof(argv[2]));
    const std::string prefix = argv[3];

    const char* folder = std::getenv("GAME_RESOURCES");
    engine::Resources::addSearchPath(folder != nullptr ? folder : "resources");
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("puzzle-screenshot-" + std::to_string(::getpid()) + ".db");
    engine::SettingsStore::openShared(store.string());
    engine::View::shared().setFrameSize({640.0f, height});
    engine::View::shared().setDesignResolution(640.0f, height);
    engine::Random::seed(7);
    for (const char* sheet : {"tiles.plist", "chara_running.plist", "chara_running_red.plist"}) {
        if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
            return 1;
        }
    }
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createHeadless({640.0f, height});
    if (!renderer) {
        return 1;
    }
    engine::Director& director = engine::Director::instance();
    director.setRenderer(renderer.get());

    engine::Ref<engine::Scene> scene = GameLayer::sceneWithInt(mode, {});
    auto* board = static_cast<GameLayer*>(scene->children().front().get());
    director.runWithScene(scene);
    for (int i = 0; i < 10; ++i) {
        director.step(1.0f / 60.0f);
    }
    bool ok = renderer->savePng(prefix + "_help.png");
    board->howtoplay_ok();
    director.step(1.0f / 60.0f);
    ok = renderer->savePng(prefix + "_band.png") && ok;

    director.setRenderer(nullptr);
    director.reset();
    engine::SettingsStore::closeShared();
    std::filesystem::remove(store);
    return ok ? 0 : 1;
}
