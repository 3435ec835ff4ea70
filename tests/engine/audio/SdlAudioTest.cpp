// The SDL2_mixer engine on the dummy device: music states, no device, effects and decoding ahead.
#include "engine/audio/SdlAudio.h"
#include "engine/io/DataFaults.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::SdlAudio;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet square wave.
void writeWav(const fs::path& path, double seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        u16(static_cast<std::uint16_t>((i / 50) % 2 ? 2000 : -2000));
    }
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sdlaudio-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        music_ = (dir_ / "tune.wav").string();
        effect_ = (dir_ / "blip.wav").string();
        writeWav(music_, 2.0);
        writeWav(effect_, 1.0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The same calls give the same answers with a device and without one.
    static void checkMusicTransitions(SdlAudio& audio, const std::string& file) {
        struct Step {
            const char* call;
            bool playing;
            bool paused;
        };
        const Step steps[] = {
            {"pause", false, false}, {"resume", false, false}, {"play", true, false},
            {"pause", false, true},  {"pause", false, true},   {"resume", true, false},
            {"stop", false, false},  {"resume", false, false}, {"play", true, false},
            {"pause", false, true},  {"play", true, false},    {"stop", false, false},
        };
        for (const Step& s : steps) {
            std::string call = s.call;
            if (call == "play") {
                audio.playMusic(file, true);
            } else if (call == "pause") {
                audio.pauseMusic();
            } else if (call == "resume") {
                audio.resumeMusic();
            } else {
                audio.stopMusic();
            }
            EXPECT_EQ(audio.isMusicPlaying(), s.playing) << "after " << call;
            EXPECT_EQ(audio.isMusicPaused(), s.paused) << "after " << call;
            if (audio.hasDevice()) {
                // The mixer itself agrees: paused music still counts as active there.
                EXPECT_EQ(Mix_PlayingMusic() != 0, s.playing || s.paused) << "after " << call;
                EXPECT_EQ(Mix_PausedMusic() != 0 && Mix_PlayingMusic() != 0, s.paused) << "after " << call;
            }
        }
    }

    fs::path dir_;
    std::string music_;
    std::string effect_;
};

TEST_F(SdlAudioTest, DummyDeviceFollowsMusicStates) {
    testing::internal::CaptureStderr();
    SdlAudio audio("dummy");
    ASSERT_TRUE(audio.hasDevice());
    checkMusicTransitions(audio, music_);
    EXPECT_EQ(audio.currentMusic(), music_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SdlAudioTest, NoDeviceSaysSoOnceAndKeepsStatesConsistent) {
    testing::internal::CaptureStderr();
    {
        SdlAudio audio("no_such_driver");
        EXPECT_FALSE(audio.hasDevice());
        checkMusicTransitions(audio, music_);
        audio.preloadEffect(effect_);
        audio.playEffect(effect_);
        audio.playMusic("missing.ogg", true);
        audio.playMusic("missing.ogg", true);
        EXPECT_FALSE(audio.isMusicPlaying());
    }
    // One line for the device, one naming the missing track (once, however often it is asked for).
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("audio: no output device"), std::string::npos) << err;
    EXPECT_NE(err.find("audio: no sound named missing.ogg\n"), std::string::npos) << err;
}

TEST_F(SdlAudioTest, EffectsPlayOnceAndMissingFilesStaySilent) {
    testing::internal::CaptureStderr();
    SdlAudio audio("dummy");
    ASSERT_TRUE(audio.hasDevice());
    // The game's sounds are mono: the mixer keeps them (decoded) and mixes them in one channel.
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, &channels), 0);
    EXPECT_EQ(channels, 1);
    audio.preloadEffect(effect_);
    audio.playEffect((dir_ / "missing.wav").string());
    audio.playEffect((dir_ / "missing.wav").string());
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio.playEffect(effect_);
    audio.playEffect(effect_);
    EXPECT_EQ(Mix_Playing(-1), 2);

    audio.playMusic(music_, true);
    audio.playMusic((dir_ / "missing.ogg").string(), true);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Each missing file is named once.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "audio: no sound named " + (dir_ / "missing.wav").string() + "\naudio: no sound named " +
                  (dir_ / "missing.ogg").string() + "\n");
}

// Effects preloaded on the decoding threads hold the very samples the mixer decodes itself; a
// file neither can decode is named and stays silent.
TEST_F(SdlAudioTest, EffectsDecodedAheadHoldTheMixersOwnSamples) {
    SdlAudio audio("dummy");
    ASSERT_TRUE(audio.hasDevice());
    const std::vector<std::string> files{GAME_SOUNDS "/coinp.ogg", GAME_SOUNDS "/thunder.ogg",
                                         GAME_SOUNDS "/delete1.ogg", GAME_SOUNDS "/bomb.ogg"};
    const std::string broken = (dir_ / "broken.ogg").string();
    std::ofstream(broken) << "OggS but not really";
    for (const std::string& file : files) {
        audio.preloadEffect(file);
    }
    engine::DataFaults::clear();
    testing::internal::CaptureStderr();
    audio.preloadEffect(broken);
    audio.finishPreloads();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot decode " + broken), std::string::npos) << err;
    EXPECT_EQ(audio.cachedEffect(broken), nullptr);
    engine::DataFaults::clear();

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Mix_Chunk* ahead = audio.cachedEffect(file);
        Mix_Chunk* mixer = Mix_LoadWAV(file.c_str());
        ASSERT_NE(ahead, nullptr);
        ASSERT_NE(mixer, nullptr);
        ASSERT_EQ(ahead->alen, mixer->alen);
        EXPECT_EQ(std::memcmp(ahead->abuf, mixer->abuf, mixer->alen), 0);
        EXPECT_EQ(ahead->volume, mixer->volume);
        Mix_FreeChunk(mixer);
    }
}

// Decoding ahead names no missing file: the preloads that follow do, in their own order.
TEST_F(SdlAudioTest, EffectsDecodedAheadAreNamedByTheirPreloads) {
    SdlAudio audio("dummy");
    ASSERT_TRUE(audio.hasDevice());
    const std::string coin = GAME_SOUNDS "/coinp.ogg";
    const std::string missing = (dir_ / "missing.ogg").string();
    const std::string broken = (dir_ / "broken.ogg").string();
    std::ofstream(broken) << "OggS but not really";
    engine::DataFaults::clear();
    testing::internal::CaptureStderr();
    audio.decodeAhead({coin, missing, broken});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(engine::DataFaults::names(missing));
    EXPECT_TRUE(audio.isDecoding(coin));
    EXPECT_FALSE(audio.isDecoding(missing));

    testing::internal::CaptureStderr();
    for (const std::string& file : {missing, coin, broken}) {
        audio.preloadEffect(file);
    }
    audio.finishPreloads();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(engine::DataFaults::names(missing)) << err;
    EXPECT_TRUE(engine::DataFaults::names(broken)) << err;
    EXPECT_NE(audio.cachedEffect(coin), nullptr);
    EXPECT_EQ(audio.cachedEffect(missing), nullptr);
    engine::DataFaults::clear();
}

} // namespace
