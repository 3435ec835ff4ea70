// The level checker's report: every stage's coins, how many the search reaches from the start, the
// best 30-second run it finds and what the runner bot takes in a real round.
//   level_check [RESOURCE_DIR] [--quick]
// Exits 1 when a coin cannot be reached.
#include "tests/action/LevelCheck.h"

#include "app/GameNavigation.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "services/Helper.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    std::string resources = GAME_TEST_RESOURCES;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else {
            resources = argv[i];
        }
    }
    installGameNavigation();
    engine::Resources::addSearchPath(resources);
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("level-check-" + std::to_string(::getpid()) + ".db");
    engine::SettingsStore::openShared(store.string());
    engine::View::shared().setFrameSize({640.0f, 1136.0f});
    engine::View::shared().setDesignResolution(640.0f, 1136.0f);
    engine::Clock::set(1'700'000'000);
    for (const char* sheet : {"tiles.plist", "tileset_with_padding.plist", "chara_running.plist"}) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    int unreachable = 0;
    std::printf("level check on a 640 x 1136 screen; shares are of the stage's coins\n");
    for (int stage = 1; stage <= Helper::getMaxStage(); ++stage) {
        const StageReport report = checkStage(stage, !quick, !quick);
        std::printf("%s\n", reportLine(report).c_str());
        for (const std::string& cell : report.unreachable) {
            std::printf("  unreachable coin at column,row %s\n", cell.c_str());
        }
        unreachable += static_cast<int>(report.unreachable.size()) + (report.fault.empty() ? 0 : 1);
        std::fflush(stdout);
    }
    engine::Director::instance().reset();
    engine::SettingsStore::closeShared();
    engine::AudioEngine::end();
    std::error_code ignored;
    std::filesystem::remove(store, ignored);
    return unreachable == 0 ? 0 : 1;
}
