#pragma once

#include "desktop/DesktopPlayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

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
