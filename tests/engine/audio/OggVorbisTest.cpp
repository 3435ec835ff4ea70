// The Ogg Vorbis decoder: a real effect whole, bad effects refused within memory and named once.
#include "engine/audio/OggVorbis.h"
#include "engine/audio/SdlAudio.h"
#include "engine/io/DataFaults.h"
#include "fuzz/OversizedInputs.h"
#include "tests/support/ChildPeak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::EffectLimits;

namespace {

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BadEffect {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why; ///< in the refusal
    bool notVorbis;  ///< left to the mixer's readers, which refuse it too
};

// Each way an effect asks for too much, or holds nothing, as a small file.
std::vector<BadEffect> badEffects() {
    const std::vector<std::uint8_t> coin = fileBytes(GAME_SOUNDS "/coinp.ogg");
    // More than the limit of samples, in a few kilobytes.
    const double longSeconds = static_cast<double>(EffectLimits::kMaxBytes) / (2 * 44100) + 10;
    return {
        {"one_hertz", oversized::claimingFormat(coin, 1, 1), "claims 1 Hz", false},
        {"megahertz", oversized::claimingFormat(coin, 4000000, 1), "claims 4000000 Hz", false},
        {"many_channels", oversized::claimingFormat(coin, 44100, 255), "claims 255 channels", false},
        {"long", oversized::silentOgg(44100, 1, longSeconds), "it decodes to more than 16 MiB", false},
        // Its pages say it is short: the samples themselves are counted as they come.
        {"long_claiming_short", oversized::silentOgg(44100, 1, longSeconds, 4096), "it decodes to more than 16 MiB",
         false},
        {"no_samples", oversized::silentOgg(44100, 1, 0), "holds no samples", false},
        {"empty", {}, "not an Ogg Vorbis stream", true},
        {"cut_short", std::vector<std::uint8_t>(coin.begin(), coin.begin() + 200), "not an Ogg Vorbis stream", true},
    };
}

TEST(OggVorbisTest, ARealEffectDecodesWhole) {
    const engine::OggDecoding decoded = engine::decodeOggVorbis(fileBytes(GAME_SOUNDS "/coinp.ogg"));
    ASSERT_TRUE(decoded.pcm) << decoded.error;
    EXPECT_EQ(decoded.pcm->rate, 44100);
    EXPECT_EQ(decoded.pcm->channels, 1);
    EXPECT_GT(decoded.pcm->samples.size(), 1000u);
}

// Each bad effect is refused with its reason, in a process of its own, whose peak memory shows
// the refusal came before the samples were made.
TEST(OggVorbisTest, BadEffectsAreRefusedWithinTheirMemory) {
    for (const BadEffect& bad : badEffects()) {
        SCOPED_TRACE(bad.name);
        const testsupport::ChildRun run = testsupport::inChild([&] {
            const engine::OggDecoding decoded = engine::decodeOggVorbis(bad.bytes);
            std::fprintf(stderr, "%s|%d|%s", decoded.pcm ? "decoded" : "refused", decoded.notVorbis ? 1 : 0,
                         decoded.error.c_str());
        });
        ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
        EXPECT_EQ(run.stderrText.rfind(std::string("refused|") + (bad.notVorbis ? "1|" : "0|"), 0), 0u)
            << run.stderrText;
        EXPECT_NE(run.stderrText.find(bad.why), std::string::npos) << run.stderrText;
        EXPECT_LT(run.peakKiB, testsupport::kPeakLimitKiB);
    }
}

// Through the audio engine, preloaded or played straight away: one line naming the file, then
// silence, and no second try by the mixer's own reader.
TEST(OggVorbisTest, BadEffectsAreNamedOnceAndStaySilent) {
    const fs::path dir = fs::temp_directory_path() / ("bad-effects-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const BadEffect& bad : badEffects()) {
        for (const bool preload : {true, false}) {
            SCOPED_TRACE(std::string(bad.name) + (preload ? " preloaded" : " played"));
            const std::string file = (dir / (std::string(bad.name) + ".ogg")).string();
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bad.bytes.data()), static_cast<std::streamsize>(bad.bytes.size()));
            const testsupport::ChildRun run = testsupport::inChild([&] {
                engine::SdlAudio audio("dummy");
                if (preload) {
                    audio.preloadEffect(file);
                    audio.finishPreloads();
                }
                audio.playEffect(file);
                audio.playEffect(file);
                std::fprintf(stderr, "%s", audio.cachedEffect(file) == nullptr ? "silent" : "playing");
            });
            ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
            EXPECT_EQ(run.stderrText.rfind("audio: cannot decode " + file + ": ", 0), 0u) << run.stderrText;
            EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
            EXPECT_NE(run.stderrText.find("\nsilent"), std::string::npos) << run.stderrText;
            if (!bad.notVorbis) {
                EXPECT_NE(run.stderrText.find(bad.why), std::string::npos) << run.stderrText;
            }
            EXPECT_LT(run.peakKiB, testsupport::kPeakLimitKiB);
            }
    }
    fs::remove_all(dir);
}

} // namespace
