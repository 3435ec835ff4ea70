// Peak memory (the largest resident set, from the kernel's rusage) of the desktop player, headless
// and in a window, each beside a bare SDL program that opens the same renderer and draws the same
// number of empty frames of the same size (bare_sdl_renderer), measured in the same run. The
// figure that matters is the ratio: most of the bare program's memory is SDL's and the GL
// driver's, which no player can avoid. Both run with the process settings the player's own main
// sets (DesktopPlayer::setProcessDefaults: the number of Mesa's rasteriser threads, which moves
// either program's peak by about 0.4 MiB), so that the driver is set up alike on both sides.
//
//   build/bench/memory_bench                      headless only without a display
//   xvfb-run -a build/bench/memory_bench          both (a window needs an X or Wayland display)
#include "bench/PlayerBenchMain.h"
#include "desktop/DesktopPlayer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kFrames = 240;
constexpr const char* kWidth = "640";
constexpr const char* kHeight = "1136";

// Runs `args` to its end; the peak resident set in MiB, or a negative number when it failed.
double peakMiB(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1.0;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
}

std::vector<std::string> player(bool headless, const std::string& dataDir) {
    std::vector<std::string> args{GAME_PLAYER,
                                  "--frames",
                                  std::to_string(kFrames),
                                  "--size",
                                  std::string(kWidth) + "x" + kHeight,
                                  "--scene",
                                  "puzzle",
                                  "--seed",
                                  "1",
                                  "--time",
                                  "1700000000",
                                  "--data-dir",
                                  dataDir};
    if (headless) {
        args.insert(args.begin() + 1, "--headless");
    }
    return args;
}

void measure(benchmark::State& state, bool headless) {
    if (!headless && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display for a window (run under xvfb-run -a)");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / "coincascade-memory-bench").string();
    double game = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        game = peakMiB(player(headless, dataDir));
        bare = peakMiB(
            {GAME_BARE_SDL, headless ? "headless" : "window", kWidth, kHeight, std::to_string(kFrames)});
    }
    std::filesystem::remove_all(dataDir);
    if (game < 0.0 || bare < 0.0) {
        state.SkipWithError(game < 0.0 ? "the player failed" : "the bare SDL program failed");
        return;
    }
    state.counters["player_MiB"] = game;
    state.counters["bare_sdl_MiB"] = bare;
    state.counters["ratio"] = game / bare;
}

void BM_PeakMemoryHeadless(benchmark::State& state) {
    measure(state, true);
}
void BM_PeakMemoryWindow(benchmark::State& state) {
    measure(state, false);
}

BENCHMARK(BM_PeakMemoryHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!runPlayerBenchmarks(argc, argv)) {
        return 1;
    }
    return 0;
}
