// One frame of the menu while its list coasts, beside the 60 Hz frame budget. The other-games
// list (18 cards, the longest list) is flung again whenever its inertia has run out, so every
// measured frame runs an inertia step, the menu's per-frame poll and scroll-bar update and, once a
// second, the catalogue check.
#include "app/GameNavigation.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "screens/MenuLayer.h"
#include "screens/ScrollLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Reports the time of one iteration as a share of the frame budget. The library prints an
// inverted rate with a time suffix: "20us" there reads as 20e-6 of one frame.
void reportBudgetShare(benchmark::State& state) {
    state.counters["budget_share"] = benchmark::Counter(
        kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool prepareEngine() {
    static bool ready = [] {
        installGameNavigation();
        const char* folder = std::getenv("GAME_RESOURCES");
        engine::Resources::addSearchPath(folder != nullptr ? folder : GAME_BENCH_RESOURCES);
        const std::filesystem::path store =
            std::filesystem::temp_directory_path() / ("menu-bench-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(store);
        engine::SettingsStore::openShared(store.string());
        engine::View::shared().setFrameSize({640.0f, 1136.0f});
        engine::View::shared().setDesignResolution(640.0f, 1136.0f);
        engine::Random::seed(1);
        return true;
    }();
    return ready;
}

// The other-games menu shown; null when it cannot be built.
MenuLayer* otherGamesMenu() {
    engine::Ref<engine::Scene> scene = MenuLayer::sceneWithInt(menu_mode::kOtherGames, 0, 0, 0, 0);
    if (!scene) {
        return nullptr;
    }
    auto* menu = static_cast<MenuLayer*>(scene->children().front().get());
    engine::Director::instance().runWithScene(scene);
    engine::Director::instance().step(kFrameSeconds);
    return menu;
}

// The menu's own per-frame work ran: its knob stands where the list's ratio puts it. The menu's
// update runs before the list's inertia step in a frame, so the list is held still for one more
// frame first.
bool knobFollowsTheList(MenuLayer& menu) {
    menu.scrollLayer->unschedule(&ScrollLayer::smoothScroll);
    menu.scrollLayer->inertiaOn = false;
    engine::Director::instance().scheduler().update(kFrameSeconds);
    const float trackY = menu.widgets().scrollTrack->getPositionY();
    const float travel = menu.widgets().scrollTrack->getContentSize().height -
                         menu.widgets().scrollKnob->getContentSize().height;
    const float expected = trackY + menu.scrollLayer->getScrollRatio() * travel;
    const float knobY = menu.widgets().scrollKnob->getPositionY();
    return knobY > expected - 0.01f && knobY < expected + 0.01f;
}

// A fresh fling from the top whenever the last one has died out; counts the flings.
void keepCoasting(ScrollLayer& list, int& flings) {
    if (!list.inertiaOn) {
        ++flings;
        list.setSelfPosition({0.0f, list.restingPosition});
        list.velocity = 20.0f;
        list.inertiaOn = true;
        list.schedule(&ScrollLayer::smoothScroll, 0.0f);
    }
}

// The game's logic for one frame: the scheduler's pass (inertia, menu update, schedules).
void BM_MenuLogicWhileTheListCoasts(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("no game data");
        return;
    }
    MenuLayer* menu = otherGamesMenu();
    if (menu == nullptr || !menu->scrollLayer->scrollable) {
        state.SkipWithError("no scrollable other-games list");
        return;
    }
    ScrollLayer* list = menu->scrollLayer;
    engine::Scheduler& scheduler = engine::Director::instance().scheduler();
    int flings = 0;
    for (auto _ : state) {
        keepCoasting(*list, flings);
        scheduler.update(kFrameSeconds);
    }
    // A fling of 20 points a frame coasts over a hundred frames before it dies out or meets the end;
    // a fling every few frames would mean the inertia step did not run.
    if (state.iterations() > 1000 && flings * 60 > static_cast<long>(state.iterations())) {
        state.SkipWithError("the list did not coast");
    } else if (!knobFollowsTheList(*menu)) {
        state.SkipWithError("the menu's update did not run");
    }
    state.counters["frames_per_fling"] =
        static_cast<double>(state.iterations()) / static_cast<double>(flings > 0 ? flings : 1);
    reportBudgetShare(state);
    engine::Director::instance().reset();
}
BENCHMARK(BM_MenuLogicWhileTheListCoasts)->Unit(benchmark::kMicrosecond);

// The whole frame step without a renderer: input dispatch, the logic above and the draw list.
void BM_MenuFrameStepWhileTheListCoasts(benchmark::State& state) {
    if (!prepareEngine()) {
        state.SkipWithError("no game data");
        return;
    }
    MenuLayer* menu = otherGamesMenu();
    if (menu == nullptr || !menu->scrollLayer->scrollable) {
        state.SkipWithError("no scrollable other-games list");
        return;
    }
    ScrollLayer* list = menu->scrollLayer;
    engine::Director& director = engine::Director::instance();
    int flings = 0;
    for (auto _ : state) {
        keepCoasting(*list, flings);
        director.step(kFrameSeconds);
    }
    if (!knobFollowsTheList(*menu)) {
        state.SkipWithError("the menu's update did not run");
    }
    state.counters["frames_per_fling"] =
        static_cast<double>(state.iterations()) / static_cast<double>(flings > 0 ? flings : 1);
    reportBudgetShare(state);
    director.reset();
}
BENCHMARK(BM_MenuFrameStepWhileTheListCoasts)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
