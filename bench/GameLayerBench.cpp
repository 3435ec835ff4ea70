// The puzzle board's costs beside the 60 Hz frame budget: building a whole board screen, and the
// group check on its worst case, a visible board of one colour (every cell joins one group).
#include "app/GameNavigation.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "puzzle/GameLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

// Reports the time of one iteration as a share of the frame budget. The library prints an
// inverted rate with a time suffix: "155us" there reads as 155e-6 of one frame.
void reportBudgetShare(benchmark::State& state) {
    state.counters["budget_share"] = benchmark::Counter(
        kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool prepareEngine() {
    static bool ready = [] {
        installGameNavigation();
        const char* folder = std::getenv("GAME_RESOURCES");
        engine::Resources::addSearchPath(folder != nullptr ? folder : GAME_BENCH_RESOURCES);
        const std::filesystem::path store = std::filesystem::temp_directory_path() /
                                            ("game-layer-bench-" + std::to_string(::getpid()) + ".db");
        engine::SettingsStore::openShared(store.string());
        engine::View::shared().setFrameSize({640.0f, 1136.0f});
        engine::View::shared().setDesignResolution(640.0f, 1136.0f);
        engine::Random::seed(1);
        for (const char* sheet : {"tiles.plist", "chara_running.plist", "chara_running_red.plist"}) {
            if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
                return false;
            }
        }
        return true;
    }();
    return ready;
}

void BM_BuildGameLayer(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("sprite sheets missing");
        return;
    }
    for (auto _ : state) {
        engine::Ref<GameLayer> board = GameLayer::createWithInt(2, {0, 1, 2});
        benchmark::DoNotOptimize(board.get());
    }
    reportBudgetShare(state);
}
BENCHMARK(BM_BuildGameLayer)->Unit(benchmark::kMillisecond);

void BM_GroupCheckOneColourBoard(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("sprite sheets missing");
        return;
    }
    engine::Ref<GameLayer> board = GameLayer::createWithInt(static_cast<int>(state.range(0)), {});
    for (int col = 0; col < GameLayer::colNum; ++col) {
        for (int row = 0; row < GameLayer::visibleRowNum; ++row) {
            board->tileAt(col, row)->type = 1;
        }
    }
    for (auto _ : state) {
        // Bring the board back to rest (a few stores per tile), then fill from the bottom-left.
        for (int col = 0; col < GameLayer::colNum; ++col) {
            for (int row = 0; row < GameLayer::visibleRowNum; ++row) {
                TileSprite* tile = board->tileAt(col, row);
                tile->delState = 0;
                tile->status = 0;
                tile->checkMark = 0;
            }
        }
        board->totalDelNum = 0;
        board->delCount = 0;
        board->tileAt(0, 0)->checkMark = 1;
        board->checkList.assign(1, 0);
        board->checkCount = 1;
        board->checkErase(1, 0, 0, 0);
        benchmark::DoNotOptimize(board->delCount);
    }
    if (board->delCount != GameLayer::colNum * GameLayer::visibleRowNum) {
        state.SkipWithError("the fill did not erase the whole board");
    }
    reportBudgetShare(state);
}
BENCHMARK(BM_GroupCheckOneColourBoard)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
