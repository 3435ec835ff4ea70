// How long reading the startup's game data takes from the data folder and from a zip archive of
// it laid out as a phone's package (the data under assets/, pictures, sounds and the font stored,
// the rest deflated), in the same run: the goal is the archive in at most 1.1 x the folder's time.
//
// The files are the ones the startup really reads on its way to the title (the four sheets and
// their atlases, the startup and title pictures, the 41 effects, the texts, the font), gathered
// once by running the player to the title with the reader logging every name it finds; the music
// it starts is left out, since it is streamed as it plays and never read whole. Each iteration
// mounts the place afresh (the archive's table of entries is read then) and reads every file
// whole through engine::Resources, as the loaders and the decoding workers do; decoding, the
// same for both, is not timed. Both read from the page cache, warm after the first iteration.
#include "bench/PlayerBenchMain.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopPlayer.h"
#include "engine/io/Resources.h"
#include "services/Helper.h"
#include "tools/pack/ZipWriter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMaxFrames = 600;

struct StartupData {
    std::vector<std::string> names;
    int sheets = 0, pictures = 0, effects = 0, texts = 0, fonts = 0;
    std::size_t bytes = 0;
};

// The files the player reads from its start until the title is shown, each once, in order.
StartupData gatherStartupData() {
    StartupData data;
    std::vector<std::string> found;
    engine::Resources::logFoundNames(&found);
    {
        DesktopPlayer player(titleRunOptions(GAME_BENCH_RESOURCES));
        if (player.start()) {
            for (int frame = 0; frame < kMaxFrames; ++frame) {
                player.step(1.0f / 60.0f);
                if (titleShown()) {
                    break;
                }
            }
        }
    }
    engine::Resources::logFoundNames(nullptr);
    const std::vector<std::string> effectList = Helper::effectFiles();
    const std::set<std::string> effects(effectList.begin(), effectList.end());
    std::set<std::string> seen;
    // The player has gone, and its search with it.
    engine::Resources::clearSearchPaths();
    engine::Resources::addSearchPath(GAME_BENCH_RESOURCES);
    for (const std::string& name : found) {
        const std::string ext = fs::path(name).extension().string();
        if (!seen.insert(name).second || (ext == ".ogg" && effects.count(name) == 0)) {
            continue;
        }
        data.names.push_back(name);
        data.sheets += ext == ".plist" && name != "particle_explosion.plist";
        data.pictures += ext == ".png";
        data.effects += ext == ".ogg";
        data.texts += name.rfind("Localized_", 0) == 0;
        data.fonts += ext == ".ttf";
        data.bytes += engine::Resources::readBytes(name).value_or(std::vector<std::uint8_t>{}).size();
    }
    engine::Resources::clearSearchPaths();
    return data;
}

StartupData& startupData() {
    static StartupData data = gatherStartupData();
    return data;
}

// The data folder packed into a zip as a phone's package holds it.
const std::string& archive() {
    static const std::string path = [] {
        const fs::path zip = fs::temp_directory_path() / ("data-load-bench-" + std::to_string(::getpid()) + ".zip");
        datapack::writeFile(zip, datapack::zipArchive(datapack::folderEntries(GAME_BENCH_RESOURCES, "assets/")));
        return zip.string();
    }();
    return path;
}

void readAll(benchmark::State& state, const char* name, const std::string& place) {
    const StartupData& data = startupData();
    engine::Resources::clearSearchPaths();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = processCpu();
        std::size_t bytes = 0;
        bool whole = engine::Resources::addSearchPath(place);
        for (const std::string& file : data.names) {
            const std::optional<std::vector<std::uint8_t>> read = engine::Resources::readBytes(file);
            whole = whole && read.has_value();
            bytes += read ? read->size() : 0;
        }
        engine::Resources::clearSearchPaths();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples()[name].push_back(seconds);
        samples()[std::string(name) + " cpu"].push_back(processCpu() - cpu);
        if (!whole || bytes != data.bytes) {
            state.SkipWithError("a file of the startup could not be read whole");
            return;
        }
    }
    state.counters["files"] = static_cast<double>(data.names.size());
    state.counters["MiB"] = static_cast<double>(data.bytes) / (1024.0 * 1024.0);
}

void BM_StartupDataFromFolder(benchmark::State& state) {
    readAll(state, "folder", GAME_BENCH_RESOURCES);
}

void BM_StartupDataFromArchive(benchmark::State& state) {
    readAll(state, "archive", archive());
}

// Taken in turns, so that a busy spell of the shared machine falls on both alike.
BENCHMARK(BM_StartupDataFromFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartupDataFromArchive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartupDataFromFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartupDataFromArchive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    const StartupData& data = startupData();
    std::printf("the startup reads %zu files, %.1f MiB: %d sheets, %d pictures (their atlases among them), "
                "%d effects, %d text files, %d font\n",
                data.names.size(), static_cast<double>(data.bytes) / (1024.0 * 1024.0), data.sheets,
                data.pictures, data.effects, data.texts, data.fonts);
    archive();
    const bool ran = runPlayerBenchmarks(argc, argv);
    std::error_code error;
    fs::remove(archive(), error);
    if (!ran) {
        return 1;
    }
    for (const char* clock : {"", " cpu"}) {
        const double folder = median(samples()[std::string("folder") + clock]);
        const double zip = median(samples()[std::string("archive") + clock]);
        if (folder <= 0.0) {
            continue;
        }
        const char* what = *clock == '\0' ? "wall clock" : "process CPU";
        std::printf("\n%s: median from the folder  %7.2f ms\n", what, folder * 1e3);
        std::printf("%s: median from the archive %7.2f ms = %.2f x the folder (goal <= 1.1 x)\n", what,
                    zip * 1e3, zip / folder);
    }
    return 0;
}
