// Renders the puzzle board headless to PNG files for looking at: the board as it opens (with the
// how-to-play panel on a fresh profile) and after the panel's OK (the countdown band); then a
// round with every special item, played by the greedy bot, caught at its moments: a column
// falling, a bomb's particles, a lightning flash, the row runner on its run and the result button
// risen.
//
//   puzzle_screenshot MODE HEIGHT OUT_PREFIX [ja|en]
#include "app/GameNavigation.h"
#include "bots/BotCatalogue.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleSystem.h"
#include "puzzle/BoardCodes.h"
#include "puzzle/GameLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int fallingInOneColumn(const GameLayer& board) {
    int most = 0;
    for (int col = 0; col < board::kColumns; ++col) {
        int n = 0;
        for (int row = 0; row < board::kVisibleRows; ++row) {
            const TileSprite* tile = board.tileAt(col, row);
            n += tile != nullptr && tile->moveType == board::kMoveFall ? 1 : 0;
        }
        most = std::max(most, n);
    }
    return most;
}

// Frames a moment has lasted: each is caught a little way in, not on its first frame.
int particleFrames = 0;
int fallingFrames = 0;

bool hasParticles(const GameLayer& board) {
    for (const auto& child : board.children()) {
        if (dynamic_cast<const engine::ParticleSystem*>(child.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// Plays a round with every special item and saves the first frame of each moment.
bool playRound(int mode, engine::SdlRenderer& renderer, const std::string& prefix) {
    engine::Director& director = engine::Director::instance();
    engine::Ref<engine::Scene> scene = GameLayer::sceneWithInt(mode, {0, 1, 2, 5, 6, 7});
    auto* board = static_cast<GameLayer*>(scene->children().front().get());
    director.runWithScene(scene);
    std::unique_ptr<Bot> bot = makeBot("greedy", 7);
    struct Moment {
        const char* name;
        std::function<bool()> now;
        bool saved = false;
    };
    std::vector<Moment> moments{
        {"_falling.png",
         [&] { return (fallingFrames = fallingInOneColumn(*board) >= 4 ? fallingFrames + 1 : 0) == 4; }},
        {"_bomb.png", [&] { return (particleFrames = hasParticles(*board) ? particleFrames + 1 : 0) == 14; }},
        {"_lightning.png",
         [&] {
             return board->widgets().lightningFlash->isVisible() ||
                    board->widgets().lightningFlashes[0]->isVisible();
         }},
        {"_runner.png",
         [&] {
             return board->widgets().rowFlash->isVisible() && board->widgets().rowFlash->getOpacity() < 140;
         }},
        {"_result.png", [&] { return !board->isScheduled(&GameLayer::startGame); }},
    };
    bool ok = true;
    for (int frame = 0; frame < 5000 && !board->resultPushed; ++frame) {
        bot->beforeFrame();
        director.step(1.0f / 60.0f);
        for (Moment& moment : moments) {
            if (!moment.saved && moment.now()) {
                moment.saved = true;
                ok = renderer.savePng(prefix + moment.name) && ok;
                std::printf("%s%s at frame %d\n", prefix.c_str(), moment.name, frame);
            }
        }
        if (!board->isScheduled(&GameLayer::startGame)) {
            break;
        }
    }
    for (const Moment& moment : moments) {
        if (!moment.saved) {
            std::printf("%s%s: not seen in this round\n", prefix.c_str(), moment.name);
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s MODE HEIGHT OUT_PREFIX [ja|en]\n", argv[0]);
        return 2;
    }
    if (argc == 5) {
        engine::Device::setLanguage(argv[4]);
    }
    const int mode = std::atoi(argv[1]);
    const float height = static_cast<float>(std::atof(argv[2]));
    const std::string prefix = argv[3];

    installGameNavigation();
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
    ok = playRound(mode, *renderer, prefix) && ok;

    director.setRenderer(nullptr);
    director.reset();
    engine::SettingsStore::closeShared();
    std::filesystem::remove(store);
    return ok ? 0 : 1;
}
