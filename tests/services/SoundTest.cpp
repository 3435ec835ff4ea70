// Music and effects: the switches, the running track, pause and resume, and each effect's file.
#include "services/Helper.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "tests/services/ServicesTest.h"

namespace {

using Call = engine::RecordingAudio::Call;

class SoundTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        auto recording = std::make_unique<engine::RecordingAudio>();
        audio_ = recording.get();
        engine::AudioEngine::setShared(std::move(recording));
    }
    void TearDown() override {
        engine::AudioEngine::end();
        ServicesTest::TearDown();
    }

    engine::RecordingAudio* audio_ = nullptr;
};

TEST_F(SoundTest, MusicSwitchedOffStartsAndResumesNothing) {
    Helper::playPuzzleBGM();
    Helper::pauseBGM();
    Helper::setMuteMe(true);
    audio_->clear();

    Helper::playPuzzleBGM();
    Helper::playActionBGM();
    Helper::playMenuBGM();
    Helper::resumeBGM();

    EXPECT_TRUE(audio_->calls().empty());
    EXPECT_TRUE(audio_->isMusicPaused());
}

TEST_F(SoundTest, RunningTrackGoesOnUntilStopped) {
    Helper::playPuzzleBGM();
    Helper::playMenuBGM();
    EXPECT_EQ(audio_->currentMusic(), "ogg/puzzle_bgm.ogg");

    Helper::stopBGM();
    Helper::playMenuBGM();
    const std::vector<Call> expected = {
        {"playMusic", "ogg/puzzle_bgm.ogg", true},
        {"stopMusic", "", false},
        {"playMusic", "ogg/menu_bgm.ogg", true},
    };
    EXPECT_EQ(audio_->calls(), expected);
    EXPECT_TRUE(audio_->isMusicPlaying());
}

TEST_F(SoundTest, PauseAndResumeOnlyActOnTheRightState) {
    // Nothing plays: nothing to stop or pause.
    Helper::stopBGM();
    Helper::pauseBGM();
    EXPECT_TRUE(audio_->calls().empty());

    Helper::playActionBGM();
    Helper::resumeBGM(); // already playing
    Helper::pauseBGM();
    EXPECT_TRUE(audio_->isMusicPaused());
    Helper::resumeBGM();
    EXPECT_TRUE(audio_->isMusicPlaying());
    const std::vector<Call> expected = {
        {"playMusic", "ogg/action_bgm.ogg", true},
        {"pauseMusic", "", false},
        {"resumeMusic", "", false},
    };
    EXPECT_EQ(audio_->calls(), expected);
}

TEST_F(SoundTest, EachEffectPlaysItsFileWhileEffectsAreOn) {
    struct EffectCase {
        void (*play)();
        const char* file;
    };
    const EffectCase cases[] = {
        {Helper::playJump1, "ogg/jump02.ogg"},
        {Helper::playGravity, "ogg/speedmove.ogg"},
        {Helper::playCoinP, "ogg/coinp.ogg"},
        {Helper::playStar, "ogg/getstar.ogg"},
        {Helper::playDead, "ogg/dead.ogg"},
        {Helper::playCountdown, "ogg/countdown.ogg"},
        {Helper::playLastcountdown, "ogg/lastcountdown.ogg"},
        {Helper::playCountdownend, "ogg/runaway.ogg"},
        {Helper::playButton, "ogg/button.ogg"},
        {Helper::playSelect, "ogg/select.ogg"},
        {Helper::playRunner, "ogg/runner.ogg"},
        {Helper::playBomb, "ogg/bomb.ogg"},
        {Helper::playThunder, "ogg/thunder.ogg"},
    };
    for (const EffectCase& c : cases) {
        audio_->clear();
        Helper::setMuteSe(false);
        c.play();
        EXPECT_EQ(audio_->effectsPlayed(), std::vector<std::string>{c.file}) << c.file;

        // The switch is read at every call.
        Helper::setMuteSe(true);
        c.play();
        EXPECT_EQ(audio_->effectsPlayed().size(), 1u) << c.file;
    }
}

TEST_F(SoundTest, CoinWithMuteFollowsItsArgumentNotTheSwitch) {
    Helper::setMuteSe(true);
    Helper::playCoinPwithMute(false);
    Helper::setMuteSe(false);
    Helper::playCoinPwithMute(true);
    EXPECT_EQ(audio_->effectsPlayed(), std::vector<std::string>{"ogg/coinp.ogg"});
}

TEST_F(SoundTest, DeleteSoundIsLimitedToItsTwentyEightFiles) {
    const std::pair<int, const char*> cases[] = {
        {INT_MIN, "ogg/delete1.ogg"}, {0, "ogg/delete1.ogg"},   {1, "ogg/delete1.ogg"},
        {14, "ogg/delete14.ogg"},     {28, "ogg/delete28.ogg"}, {40, "ogg/delete28.ogg"},
    };
    for (const auto& [n, file] : cases) {
        audio_->clear();
        Helper::playDelete(n);
        EXPECT_EQ(audio_->effectsPlayed(), std::vector<std::string>{file}) << n;
    }
    Helper::setMuteSe(true);
    audio_->clear();
    Helper::playDelete(3);
    EXPECT_TRUE(audio_->effectsPlayed().empty());
}

TEST_F(SoundTest, PreloadCoversEveryEffectInStartupOrder) {
    Helper::setMuteSe(true); // preloading does not depend on the switch
    Helper::preloadEffects();
    std::vector<std::string> files = {
        "ogg/jump02.ogg",    "ogg/speedmove.ogg",     "ogg/coinp.ogg",   "ogg/getstar.ogg", "ogg/dead.ogg",
        "ogg/countdown.ogg", "ogg/lastcountdown.ogg", "ogg/runaway.ogg", "ogg/button.ogg",  "ogg/select.ogg",
        "ogg/runner.ogg",    "ogg/bomb.ogg",          "ogg/thunder.ogg"};
    for (int n = 1; n <= 28; ++n) {
        files.push_back("ogg/delete" + std::to_string(n) + ".ogg");
    }
    std::vector<Call> expected;
    for (const std::string& file : files) {
        expected.push_back({"preloadEffect", file, false});
    }
    EXPECT_EQ(audio_->calls(), expected);
}

} // namespace
