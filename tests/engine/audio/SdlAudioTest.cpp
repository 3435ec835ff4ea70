// The SDL2_mixer engine on the dummy device: music states, no device, effects and decoding ahead.
#include "engine/audio/SdlAudio.h"
#include "engine/io/DataFaults.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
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

// An effect made ready on a decoding thread, in a mixer format other than its own, holds the bytes
// SDL's converter makes of the decoder's samples on the main thread: the main thread only wraps it.
TEST(SdlAudioPrepareTest, EffectsConvertedOnADecodingThreadHoldSdlsConversion) {
    const SdlAudio::MixerFormat formats[] = {
        {44100, AUDIO_S16SYS, 1}, {48000, AUDIO_S16SYS, 2}, {22050, AUDIO_F32SYS, 1}, {32000, AUDIO_U8, 2}};
    for (const char* name : {"/coinp.ogg", "/thunder.ogg"}) {
        std::ifstream in(std::string(GAME_SOUNDS) + name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        const engine::OggDecoding decoded = engine::decodeOggVorbis(bytes);
        ASSERT_TRUE(decoded.pcm) << decoded.error;
        for (const SdlAudio::MixerFormat& format : formats) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(format.rate) + " Hz, format " +
                         std::to_string(format.format) + ", " + std::to_string(format.channels) +
                         " channels");
            // The conversion as the main thread made it, from the decoder's samples.
            SDL_AudioCVT convert;
            ASSERT_GE(SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, static_cast<Uint8>(decoded.pcm->channels),
                                        decoded.pcm->rate, format.format, static_cast<Uint8>(format.channels),
                                        format.rate),
                      0);
            const int length = static_cast<int>(decoded.pcm->samples.size() * sizeof(std::int16_t));
            std::vector<std::uint8_t> expected(static_cast<std::size_t>(length) *
                                               static_cast<std::size_t>(std::max(convert.len_mult, 1)));
            std::memcpy(expected.data(), decoded.pcm->samples.data(), static_cast<std::size_t>(length));
            convert.buf = expected.data();
            convert.len = length;
            ASSERT_EQ(convert.needed == 0 || SDL_ConvertAudio(&convert) == 0, true) << SDL_GetError();
            expected.resize(static_cast<std::size_t>(convert.needed != 0 ? convert.len_cvt : length));

            SdlAudio::PreparedEffect prepared;
            std::thread([&] { prepared = SdlAudio::prepareEffect(bytes, format); }).join();
            EXPECT_EQ(prepared.refused, "");
            ASSERT_EQ(prepared.bytes.size(), expected.size());
            EXPECT_TRUE(prepared.bytes == expected);
            EXPECT_EQ(convert.needed == 0, format.rate == 44100 && format.channels == 1);
        }
    }
    // Unreadable, or no Vorbis at all: left to the mixer's own readers, neither bytes nor a fault.
    for (const auto& file :
         {std::optional<std::vector<std::uint8_t>>{}, std::optional(std::vector<std::uint8_t>(64, 'x'))}) {
        const SdlAudio::PreparedEffect prepared = SdlAudio::prepareEffect(file, formats[0]);
        EXPECT_TRUE(prepared.bytes.empty());
        EXPECT_EQ(prepared.refused, "");
    }
}

// A track opened ahead plays as one opened when it is asked for, and a missing or broken one is
// named by its play, once, in the same words, and stays silent.
TEST_F(SdlAudioTest, MusicOpenedAheadPlaysAndFailsAsMusicOpenedOnPlay) {
    const std::string broken = (dir_ / "broken.ogg").string();
    std::ofstream(broken) << "OggS but not really";
    const std::string missing = (dir_ / "missing.ogg").string();
    for (const std::string& file : {music_, missing, broken}) {
        std::string said[2];
        bool played[2] = {};
        for (const bool ahead : {false, true}) {
            SCOPED_TRACE(file + (ahead ? " opened ahead" : " opened on play"));
            engine::DataFaults::clear();
            testing::internal::CaptureStderr();
            {
                SdlAudio audio("dummy");
                ASSERT_TRUE(audio.hasDevice());
                if (ahead) {
                    audio.openMusicAhead(file);
                    audio.openMusicAhead(file);
                    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
                    testing::internal::CaptureStderr();
                }
                audio.playMusic(file, true);
                played[ahead] = audio.isMusicPlaying();
                EXPECT_EQ(Mix_PlayingMusic() != 0, played[ahead]);
                audio.stopMusic();
                audio.playMusic(file, true);
                EXPECT_EQ(audio.isMusicPlaying(), played[ahead]);
                EXPECT_EQ(audio.currentMusic(), file);
            }
            said[ahead] = testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(said[ahead].begin(), said[ahead].end(), '\n'), file == music_ ? 0 : 1)
                << said[ahead];
        }
        EXPECT_EQ(said[0], said[1]);
        EXPECT_EQ(played[0], played[1]);
        EXPECT_EQ(played[1], file == music_);
    }
    engine::DataFaults::clear();
}

// A track opened ahead and never asked for, or replaced by another opened ahead, is freed (the
// sanitizer build's leak check sees one that is not); one asked for after another track played
// still starts.
TEST_F(SdlAudioTest, MusicOpenedAheadForAnotherTrackIsSetAside) {
    const std::string other = (dir_ / "other.wav").string();
    writeWav(other, 1.0);
    {
        SdlAudio audio("dummy");
        audio.openMusicAhead(other);
        audio.openMusicAhead(music_);
        audio.playMusic(other, true);
        EXPECT_TRUE(audio.isMusicPlaying());
        EXPECT_EQ(audio.currentMusic(), other);
        audio.stopMusic();
        audio.playMusic(music_, false);
        EXPECT_TRUE(audio.isMusicPlaying());
        EXPECT_EQ(audio.currentMusic(), music_);
    }
    SdlAudio unused("dummy");
    unused.openMusicAhead(music_);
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
