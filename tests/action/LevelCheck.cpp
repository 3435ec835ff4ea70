// The level checker: each stage's coins reached from the start, the best run and the bot's round.
#include "tests/action/LevelCheck.h"

#include "action/CoinGetLayer.h"
#include "bots/RunnerBot.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TileLayer.h"
#include "tests/action/StageSearch.h"

#include <cstdio>

namespace {

constexpr int kRoundFrames = 1800;
constexpr int kBeamWidth = 48;
constexpr int kDecisionFrames = 6;
// The intro (panel choice, countdown, START!) and the end delay, with room to spare.
constexpr int kBotFrameLimit = kRoundFrames + 900;

int botRound(int stage) {
    engine::Ref<engine::Scene> scene = CoinGetLayer::sceneWithInt(stage);
    if (!scene) {
        return -1;
    }
    auto* layer = dynamic_cast<CoinGetLayer*>(scene->children().front().get());
    engine::Director& director = engine::Director::instance();
    director.runWithScene(scene);
    RunnerBot bot;
    for (int frame = 0; frame < kBotFrameLimit && !layer->timeOver; ++frame) {
        bot.beforeFrame();
        director.step(CoinGetLayer::kStep);
    }
    // The "TIME UP!" call still collects.
    director.step(CoinGetLayer::kStep);
    const int coins = layer->coins;
    director.runWithScene(engine::Scene::create());
    director.step(CoinGetLayer::kStep);
    return coins;
}

} // namespace

StageReport checkStage(int stage, bool best, bool bot) {
    StageReport report;
    report.stage = stage;
    StageProbe probe(stage);
    if (!probe.fault().empty()) {
        report.fault = "the stage's map cannot be loaded: " + probe.fault();
        return report;
    }
    report.coinTiles = probe.coinCount();
    report.coinWorth = probe.totalWorth();
    const StageProbe::State start = stagesearch::startState(probe);
    const stagesearch::Reach reach = stagesearch::reachableCoins(probe, start);
    report.reachedTiles = reach.reachedCount;
    report.standingPlaces = reach.standingPlaces;
    for (int coin = 0; coin < probe.coinCount(); ++coin) {
        if (!reach.reached[static_cast<std::size_t>(coin)]) {
            report.unreachable.push_back(std::to_string(probe.coinColumn(coin)) + "," +
                                         std::to_string(probe.coinRow(coin)));
        }
    }
    if (best) {
        report.bestWorth =
            stagesearch::bestRun(probe, start, kRoundFrames, kBeamWidth, kDecisionFrames).worth;
    }
    if (bot) {
        report.botWorth = botRound(stage);
    }
    return report;
}

std::string reportLine(const StageReport& r) {
    char line[256];
    if (!r.fault.empty()) {
        std::snprintf(line, sizeof line, "stage %2d: %s", r.stage, r.fault.c_str());
        return line;
    }
    const auto share = [&r](int worth) { return r.coinWorth > 0 ? 100.0 * worth / r.coinWorth : 0.0; };
    int n = std::snprintf(line, sizeof line, "stage %2d: %3d coins in %3d tiles, reachable %3d/%3d tiles",
                          r.stage, r.coinWorth, r.coinTiles, r.reachedTiles, r.coinTiles);
    if (r.bestWorth >= 0 && n > 0) {
        n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                           ", best 30 s run found %3d (%5.1f %%)", r.bestWorth, share(r.bestWorth));
    }
    if (r.botWorth >= 0 && n > 0) {
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), ", runner bot %3d (%5.1f %%)",
                      r.botWorth, share(r.botWorth));
    }
    return line;
}
