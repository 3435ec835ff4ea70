// Each reader given the oversized inputs of fuzz/OversizedInputs, beside the same reader on a real
// file of the game: every oversized input must be refused or cut within one second
// ("share_of_1s" is the fraction of that second one read takes; the goal is under 1). Peak memory
// (under 200 MB each) is checked by the readers' tests, each input in a process of its own.
#include "engine/audio/OggVorbis.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Plist.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "fuzz/OversizedInputs.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void reportShareOfSecond(benchmark::State& state) {
    state.counters["share_of_1s"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<std::uint8_t> gameFile(const char* name) {
    return engine::Resources::readBytes(name).value_or(std::vector<std::uint8_t>{});
}

// The game data, and a scratch folder before it for the files made here; faults are not printed.
const fs::path& scratch() {
    static const fs::path dir = [] {
        fs::path made = fs::temp_directory_path() / ("limits-bench-" + std::to_string(::getpid()));
        fs::create_directories(made);
        engine::Resources::addSearchPath(made.string());
        engine::Resources::addSearchPath(GAME_BENCH_RESOURCES);
        engine::SettingsStore::openShared(":memory:");
        if (std::freopen("/dev/null", "w", stderr) == nullptr) {
            std::perror("stderr");
        }
        return made;
    }();
    return dir;
}

void effect(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::decodeOggVorbis(bytes));
    }
    reportShareOfSecond(state);
}

void picture(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Texture::decode(bytes, "bench.png"));
        engine::DataFaults::clear();
    }
    reportShareOfSecond(state);
}

void sheet(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(engine::Plist::parse(text, "sheet.plist"));
        } catch (const engine::PlistError&) {
        }
    }
    reportShareOfSecond(state);
}

void texts(benchmark::State& state, const std::string& file) {
    scratch();
    std::ofstream(scratch() / "Localized_en", std::ios::binary) << file;
    for (auto _ : state) {
        LocalizedStringReset();
        benchmark::DoNotOptimize(LocalizedString("KEY1", ""));
        engine::DataFaults::clear();
    }
    fs::remove(scratch() / "Localized_en");
    LocalizedStringReset();
    reportShareOfSecond(state);
}

// A label made and drawn, as a screen shows one, plain or wrapped in a 500-point box.
void label(benchmark::State& state, const std::string& text, float wrap) {
    scratch();
    for (auto _ : state) {
        engine::Ref<engine::Label> l = engine::Label::create(text, engine::FontCache::kSystemFontName, 32.0f);
        l->setMaxLineWidth(wrap);
        benchmark::DoNotOptimize(l->texture());
    }
    reportShareOfSecond(state);
}

void remoteName(benchmark::State& state, const std::string& name) {
    scratch();
    for (auto _ : state) {
        Helper::processRemoteConfig(2, name.c_str());
        engine::Ref<engine::Label> l =
            engine::Label::create(Helper::getNewAppName(), engine::FontCache::kSystemFontName, 28.0f);
        l->setMaxLineWidth(560.0f);
        benchmark::DoNotOptimize(l->texture());
        Helper::processRemoteConfig(2, "Jelly Jump");
        engine::DataFaults::clear();
    }
    reportShareOfSecond(state);
}

std::string words(std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) {
        out += "coin cascade ";
    }
    return out;
}

void registerAll() {
    scratch();
    const std::vector<std::uint8_t> coin = gameFile("ogg/coinp.ogg");
    const double longSeconds = static_cast<double>(engine::EffectLimits::kMaxBytes) / (2 * 44100) + 10;
    benchmark::RegisterBenchmark("Effect/real_coinp", effect, coin);
    benchmark::RegisterBenchmark("Effect/claims_1Hz", effect, oversized::claimingFormat(coin, 1, 1));
    benchmark::RegisterBenchmark("Effect/decodes_past_16MiB", effect,
                                 oversized::silentOgg(44100, 1, longSeconds, 4096));
    benchmark::RegisterBenchmark("Picture/real_tiles", picture, gameFile("tiles.png"));
    benchmark::RegisterBenchmark("Picture/claims_16384x4096", picture, oversized::pngClaiming(16384, 4096));
    benchmark::RegisterBenchmark("Picture/claims_4096x4096", picture, oversized::pngClaiming(4096, 4096));
    const std::vector<std::uint8_t> tiles = gameFile("tiles.plist");
    benchmark::RegisterBenchmark("Sheet/real_tiles", sheet, std::string(tiles.begin(), tiles.end()));
    benchmark::RegisterBenchmark("Sheet/100000_frames", sheet, oversized::sheet(100000, "tiles.png", false));
    benchmark::RegisterBenchmark("Sheet/100000_frames_over_8MiB", sheet, oversized::sheet(100000, "tiles.png", true));
    const std::vector<std::uint8_t> en = gameFile("Localized_en");
    benchmark::RegisterBenchmark("Texts/real_en", texts, std::string(en.begin(), en.end()));
    benchmark::RegisterBenchmark("Texts/5_texts_of_1MB", texts, oversized::textFile(5, 1 << 20));
    benchmark::RegisterBenchmark("Texts/file_of_9MB", texts, oversized::textFile(9, 1 << 20));
    benchmark::RegisterBenchmark("Label/real_text", label, std::string("Collect the coins before time runs out!"), 500.0f);
    benchmark::RegisterBenchmark("Label/64KB_wrapped", label, words(64 << 10), 500.0f);
    benchmark::RegisterBenchmark("Label/1MB_one_line", label, std::string(1 << 20, 'W'), 0.0f);
    benchmark::RegisterBenchmark("Label/1MB_wrapped", label, words(1 << 20), 500.0f);
    benchmark::RegisterBenchmark("RemoteName/real", remoteName, std::string("Bubble Bay"));
    benchmark::RegisterBenchmark("RemoteName/120000_chars", remoteName, std::string(120000, 'n'));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(scratch(), ignored);
    return 0;
}
