// The action stage's costs, each beside its budget measured in the same run: one frame of the
// round's logic on the longest stage against the 60 Hz frame; drawing a tile map of 30 x 30,
// 300 x 300 and 1,000 x 1,000 tiles against the 30 x 30 map; reading a 1,000 x 1,000 map against
// half a second.
#include "action/CoinGetLayer.h"
#include "app/GameNavigation.h"
#include "engine/base/Affine.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"
#include "services/Helper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr double kLoadBudgetSeconds = 0.5;
constexpr int kLongestStage = 15;
constexpr int kReferenceRounds = 7;
constexpr int kReferenceDraws = 500;

// Reports the time of one iteration as a share of `budget` seconds. The library prints an
// inverted rate with a time suffix: "155us" there reads as 155e-6 of the budget.
void reportShare(benchmark::State& state, const char* name, double budget) {
    state.counters[name] = benchmark::Counter(budget, benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

std::filesystem::path scratchDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("action-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

bool prepareEngine() {
    static bool ready = [] {
        installGameNavigation();
        const char* folder = std::getenv("GAME_RESOURCES");
        engine::Resources::addSearchPath(folder != nullptr ? folder : GAME_BENCH_RESOURCES);
        engine::Resources::addSearchPath(scratchDir().string());
        engine::SettingsStore::openShared((scratchDir() / "settings.db").string());
        engine::View::shared().setFrameSize({640.0f, 1136.0f});
        engine::View::shared().setDesignResolution(640.0f, 1136.0f);
        for (const char* sheet : {"tiles.plist", "tileset_with_padding.plist", "chara_running.plist"}) {
            if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
                return false;
            }
        }
        return true;
    }();
    return ready;
}

// A map of n x n tiles, every cell filled, in one layer, in the stage maps' CSV form.
std::string fullMapXml(int n) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"" << n << "\" height=\"" << n
        << "\" tilewidth=\"32\" tileheight=\"32\">\n"
        << " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" spacing=\"4\" "
           "margin=\"2\" "
           "tilecount=\"16\" columns=\"4\">\n"
        << "  <image source=\"tileset_with_padding.png\" width=\"144\" height=\"144\"/>\n </tileset>\n"
        << " <layer name=\"collisionLayer\" width=\"" << n << "\" height=\"" << n
        << "\">\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            xml << 1 + (row * 7 + col) % 16 << (row + 1 == n && col + 1 == n ? "" : ",");
        }
        xml << "\n";
    }
    xml << "</data>\n </layer>\n</map>\n";
    return xml.str();
}

const std::string& mapFile(int n) {
    static std::map<int, std::string> files;
    auto found = files.find(n);
    if (found == files.end()) {
        const std::string name = "full_" + std::to_string(n) + ".tmx";
        std::ofstream(scratchDir() / name) << fullMapXml(n);
        found = files.emplace(n, name).first;
    }
    return found->second;
}

// The screen above the control area, 640 x 936 points, over the middle of the map.
std::size_t drawScreen(const engine::TileLayer& layer, engine::DrawList& list) {
    const engine::Size size = layer.getContentSize();
    const engine::Rect visible((size.width - 640.0f) / 2, (size.height - 936.0f) / 2, 640.0f, 936.0f);
    list.clear();
    return layer.drawTiles(list, engine::Affine(), 1.0f, visible);
}

double secondsPerDraw(const engine::TileLayer& layer, engine::DrawList& list, int draws) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < draws; ++i) {
        benchmark::DoNotOptimize(drawScreen(layer, list));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / draws;
}

void BM_RoundFrameOnTheLongestStage(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("sprite sheets missing");
        return;
    }
    engine::Ref<CoinGetLayer> stage = CoinGetLayer::createWithInt(kLongestStage);
    if (!stage) {
        state.SkipWithError("no longest stage");
        return;
    }
    stage->endIntro();
    const engine::Vec2 start = stage->runner->getPosition();
    const engine::Vec2 mapStart = stage->map->getPosition();
    stage->rightTouch = 1;
    int frame = 0;
    for (auto _ : state) {
        // Running right, jumping every 40 frames; the round starts again before it ends.
        if (++frame % 1500 == 0) {
            stage->runner->setPosition(start);
            stage->map->setPosition(mapStart);
            stage->timeLeft = 30.0f;
        }
        if (frame % 40 == 0 && stage->jumpCount == 0) {
            stage->charaJump();
        }
        stage->startGame(CoinGetLayer::kStep);
    }
    // What the frames did: coins taken and how far the round's clock ran.
    state.counters["coins"] = static_cast<double>(stage->coins);
    state.counters["clock_left"] = static_cast<double>(stage->timeLeft);
    reportShare(state, "budget_share", kFrameBudgetSeconds);
}
BENCHMARK(BM_RoundFrameOnTheLongestStage)->Unit(benchmark::kMicrosecond);

void BM_DrawTileMap(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("sprite sheets missing");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    engine::Ref<engine::TileMap> reference = engine::TileMap::create(mapFile(30));
    engine::Ref<engine::TileMap> map = engine::TileMap::create(mapFile(n));
    if (!reference || !map) {
        state.SkipWithError("map not read");
        return;
    }
    const engine::TileLayer& layer = *map->layer("collisionLayer");
    const engine::TileLayer& small = *reference->layer("collisionLayer");
    engine::DrawList list;
    drawScreen(small, list);
    drawScreen(layer, list);
    std::size_t quads = 0;
    for (auto _ : state) {
        quads = drawScreen(layer, list);
        benchmark::DoNotOptimize(quads);
    }
    // The reference of this run: this map and the 30 x 30 one drawn in turns, the best of each,
    // so that a busy machine slows both alike.
    double smallSeconds = 1e9;
    double seconds = 1e9;
    for (int round = 0; round < kReferenceRounds; ++round) {
        smallSeconds = std::min(smallSeconds, secondsPerDraw(small, list, kReferenceDraws));
        seconds = std::min(seconds, secondsPerDraw(layer, list, kReferenceDraws));
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["vs_30x30"] = seconds / smallSeconds;
    reportShare(state, "budget_share", kFrameBudgetSeconds);
}
BENCHMARK(BM_DrawTileMap)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadMap1000(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("sprite sheets missing");
        return;
    }
    const std::string& file = mapFile(1000);
    for (auto _ : state) {
        engine::Ref<engine::TileMap> map = engine::TileMap::create(file);
        benchmark::DoNotOptimize(map.get());
    }
    reportShare(state, "load_budget_share", kLoadBudgetSeconds);
}
BENCHMARK(BM_LoadMap1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
