#pragma once

#include "desktop/DesktopPlayer.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Every benchmark's times, in seconds, by name, for the medians and ratios printed at the end.
inline std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

// CPU seconds of the whole process so far (every thread: Mesa rasterises on worker threads).
inline double processCpu() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The name of the running scene's screen layer ("" before there is one).
inline std::string runningScreen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    return scene != nullptr && !scene->children().empty() ? scene->children().front()->getName() : "";
}

// The title is shown whole: its screen runs and the fade to it is over.
inline bool titleShown() {
    return runningScreen() == "TitleLayer" && !engine::Director::instance().isTransitioning();
}

// A headless player of 640 x 960 in English on the game's data in `resources`, outside the consent
// region so that no dialog stops the way to the title.
inline PlayerOptions titleRunOptions(const char* resources) {
    PlayerOptions options;
    options.headless = true;
    options.size = std::make_pair(640, 960);
    options.language = "en";
    options.country = "JP";
    options.resources = resources;
    return options;
}

// The start of a benchmark that runs the player beside a bare SDL program: both with the player's
// own process settings, then the benchmarks run. False on arguments the library does not know.
inline bool runPlayerBenchmarks(int& argc, char** argv) {
    DesktopPlayer::setProcessDefaults();
    std::printf("LP_NUM_THREADS=%s for both programs\n", std::getenv("LP_NUM_THREADS"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}
