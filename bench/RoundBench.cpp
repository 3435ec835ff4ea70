// The puzzle round's costs beside the 60 Hz frame budget (16.67 ms):
// - one frame of the round loop on a busy board: a whole column falling, a group fading, a
//   lightning's clearing pass and every other visible tile checked for a group (goal: under
//   1/2000 of the budget);
// - beside it, the text of that frame alone (three labels given new figures);
// - whole frames of rounds a bot plays through the touch dispatch, with no renderer: what the
//   engine does per frame besides the round (input, actions, the draw list), as frames a second
//   (goal: at least 60,000, so a 2,000-round soak takes under two minutes).
#include "app/GameNavigation.h"
#include "bots/BotCatalogue.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "puzzle/BoardCodes.h"
#include "puzzle/GameLayer.h"
#include "services/Helper.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr float kDt = 1.0f / 60.0f;
constexpr double kBusyFrameGoal = 1.0 / 2000.0;
constexpr double kFramesPerSecondGoal = 60000.0;

bool prepareEngine() {
    static bool ready = [] {
        installGameNavigation();
        const char* folder = std::getenv("GAME_RESOURCES");
        engine::Resources::addSearchPath(folder != nullptr ? folder : GAME_BENCH_RESOURCES);
        engine::SettingsStore::openShared(":memory:");
        engine::View::shared().setFrameSize({640.0f, 1136.0f});
        engine::View::shared().setDesignResolution(640.0f, 1136.0f);
        engine::Director::instance().setRenderer(nullptr);
        for (const char* sheet : {"tiles.plist", "chara_running.plist", "chara_running_red.plist"}) {
            if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
                return false;
            }
        }
        return true;
    }();
    return ready;
}

// A board in play, shown as the running scene, with everything of the busy frame set up.
GameLayer* busyBoard() {
    engine::Random::seed(3);
    engine::Ref<GameLayer> layer = GameLayer::createWithInt(0, {});
    GameLayer* board = layer.get();
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::instance().runWithScene(scene);
    // Past the how-to-play panel and the countdown as a player gets there: the round's own
    // frames hide the panel and show the pause corner.
    board->howtoplay_ok();
    for (int frame = 0; frame < 600 && board->countingDown; ++frame) {
        engine::Director::instance().step(kDt);
    }
    for (int row = 0; row < board::kVisibleRows; ++row) {
        // Column 1 has faded away: this frame removes it and its reserve falls seven rows.
        TileSprite* gone = board->tileAt(1, row);
        gone->delState = board::kFaded;
        gone->setOpacity(0);
        for (int col = 0; col < board::kColumns; ++col) {
            TileSprite* tile = board->tileAt(col, row);
            if (col != 1 && tile->type != board::kRing) {
                tile->status = board::kArrived;
            }
        }
    }
    // A group of column 5 starts fading, and a lightning strikes column 3.
    for (int row = 0; row < 3; ++row) {
        board->tileAt(5, row)->delState = board::kErasing;
    }
    board->lightningCol = 3;
    return board;
}

void BM_RoundFrameOnABusyBoard(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("sprite sheets missing");
        return;
    }
    double timed = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameLayer* board = busyBoard();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        board->startGame(kDt);
        const auto stop = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(stop - start).count();
        state.SetIterationTime(seconds);
        timed += seconds;
        ++frames;
        benchmark::DoNotOptimize(board->totalDelNum);
        if (board->totalDelNum == 0 || board->tiles.size() != 91u) {
            state.SkipWithError("the busy frame did not clear and remove what it should");
            break;
        }
    }
    engine::Director::instance().reset();
    const double share = frames > 0 ? timed / static_cast<double>(frames) / kFrameBudgetSeconds : 0.0;
    state.counters["budget_share"] = share;
    state.counters["goal_share"] = kBusyFrameGoal;
    state.counters["within_goal"] = share < kBusyFrameGoal ? 1.0 : 0.0;
}
BENCHMARK(BM_RoundFrameOnABusyBoard)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The part of the busy frame that is text: the coin, score and best-combo labels given new
// figures, measured with the real font as the engine's labels are on every change.
void BM_LabelsOfAScoringFrame(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("sprite sheets missing");
        return;
    }
    // Labels made as the board makes its own (its font, its sizes), on the busy board's screen.
    GameLayer* board = busyBoard();
    const std::string font = Helper::getFontToUse();
    const engine::Ref<engine::Label> coins = engine::Label::create("Coins: 0", font, 26.0f);
    const engine::Ref<engine::Label> score = engine::Label::create("Score: 0", font, 40.0f);
    const engine::Ref<engine::Label> combo = engine::Label::create("Max Combo: 0", font, 26.0f);
    board->addChild(coins);
    board->addChild(score);
    board->addChild(combo);
    int n = 0;
    for (auto _ : state) {
        ++n;
        coins->setString("Coins: " + std::to_string(n));
        score->setString("Score: " + std::to_string(n * 1000));
        combo->setString("Max Combo: " + std::to_string(n % 100));
    }
    engine::Director::instance().reset();
    state.counters["budget_share"] = benchmark::Counter(
        kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LabelsOfAScoringFrame)->Unit(benchmark::kMicrosecond);

void BM_SimulatedFramesOfBotRounds(benchmark::State& state, const char* botName) {
    if (!prepareEngine()) {
        state.SkipWithError("sprite sheets missing");
        return;
    }
    engine::Director& director = engine::Director::instance();
    std::uint32_t seed = 1;
    GameLayer* board = nullptr;
    std::unique_ptr<Bot> bot;
    long long frames = 0;
    for (auto _ : state) {
        if (board == nullptr || board->resultPushed) {
            // A new round: its set-up is not a frame of play.
            state.PauseTiming();
            engine::Random::seed(seed);
            engine::Ref<engine::Scene> scene = GameLayer::sceneWithInt(static_cast<int>(seed % 3u), {});
            board = dynamic_cast<GameLayer*>(scene->children().front().get());
            director.runWithScene(scene);
            bot = makeBot(botName, seed);
            ++seed;
            state.ResumeTiming();
        }
        bot->beforeFrame();
        director.step(kDt);
        ++frames;
    }
    director.reset();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["fps_goal"] = kFramesPerSecondGoal;
    state.counters["budget_share"] = benchmark::Counter(
        kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_SimulatedFramesOfBotRounds, random, "random")
    ->MinTime(2.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SimulatedFramesOfBotRounds, greedy, "greedy")
    ->MinTime(2.0)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
