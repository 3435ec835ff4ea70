// One frame step of the director on a scene of 200 nodes, 100 of them running actions, measured
// against the 16.67 ms frame budget of a 60 Hz display. No renderer is set: this is the engine's own
// cost per frame (input, scheduler, actions, visit). "budget" is the fraction of the frame budget
// one step takes (the goal is under 1/500, printed as 2m) and "steps_per_budget" how many steps fit in
// one frame (the goal is over 500).
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr int kGroups = 20;
constexpr int kPerGroup = 9; // 20 groups + 180 leaves = 200 nodes

// Builds the scene: `drawn` makes every node a coloured quad, otherwise the nodes draw nothing.
Ref<Scene> buildScene(bool drawn) {
    Ref<Scene> scene = Scene::create();
    auto make = [drawn]() -> Ref<Node> {
        if (drawn) {
            return ColorLayer::create({200, 100, 50, 255}, 20.0f, 20.0f);
        }
        Ref<Node> n = Node::create();
        n->setContentSize({20.0f, 20.0f});
        return n;
    };
    int withActions = 0;
    for (int g = 0; g < kGroups; ++g) {
        Ref<Node> group = make();
        group->setPosition(30.0f * static_cast<float>(g), 40.0f);
        for (int i = 0; i < kPerGroup; ++i) {
            Ref<Node> leaf = make();
            leaf->setPosition(0.0f, 25.0f * static_cast<float>(i));
            leaf->setAnchorPoint({0.5f, 0.5f});
            if (withActions < 100 && (i % 2 == 0 || g % 2 == 0)) {
                leaf->runAction(RepeatForever::create(Sequence::create(
                    {MoveBy::create(0.5f, {10.0f, 0.0f}), MoveBy::create(0.5f, {-10.0f, 0.0f})})));
                ++withActions;
            }
            group->addChild(leaf, i % 3 - 1);
        }
        scene->addChild(group, g % 2);
    }
    return scene;
}

void frameStep(benchmark::State& state, bool drawn) {
    View::shared().setFrameSize({640.0f, 1136.0f});
    View::shared().setDesignResolution(640.0f, 1136.0f);
    Director& director = Director::instance();
    director.reset();
    director.setRenderer(nullptr);
    director.runWithScene(buildScene(drawn));
    director.step(1.0f / 60.0f);
    if (director.scheduler().actionCount() != 100) {
        state.SkipWithError("the scene should run 100 actions");
        return;
    }
    for (auto _ : state) {
        director.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(director.drawList().vertices().data());
    }
    state.counters["quads"] = static_cast<double>(director.drawList().vertices().size() / 4);
    // Seconds per step over the budget: an inverted rate of (iterations x budget) per second.
    state.counters["budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudgetSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["steps_per_budget"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrameBudgetSeconds, benchmark::Counter::kIsRate);
    director.reset();
}

void BM_FrameStep(benchmark::State& state) {
    frameStep(state, false);
}
void BM_FrameStepFillingDrawList(benchmark::State& state) {
    frameStep(state, true);
}

BENCHMARK(BM_FrameStep);
BENCHMARK(BM_FrameStepFillingDrawList);

} // namespace

BENCHMARK_MAIN();
