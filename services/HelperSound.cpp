// Music and effects, one operation per sound. The player's switches are read from the saved state at
// every call, so a change on the settings screen applies to the very next sound.
#include "services/Helper.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"

namespace {

constexpr int kFirstDeleteSound = 1;
constexpr int kLastDeleteSound = 28;

constexpr const char* kMenuMusic = "ogg/menu_bgm.ogg";
constexpr const char* kJump = "ogg/jump02.ogg";
constexpr const char* kGravity = "ogg/speedmove.ogg";
constexpr const char* kCoin = "ogg/coinp.ogg";
constexpr const char* kStar = "ogg/getstar.ogg";
constexpr const char* kDead = "ogg/dead.ogg";
constexpr const char* kCountdown = "ogg/countdown.ogg";
constexpr const char* kLastCountdown = "ogg/lastcountdown.ogg";
constexpr const char* kCountdownEnd = "ogg/runaway.ogg";
constexpr const char* kButton = "ogg/button.ogg";
constexpr const char* kSelect = "ogg/select.ogg";
constexpr const char* kRunner = "ogg/runner.ogg";
constexpr const char* kBomb = "ogg/bomb.ogg";
constexpr const char* kThunder = "ogg/thunder.ogg";

std::string deleteSound(int number) {
    return "ogg/delete" + std::to_string(number) + ".ogg";
}

engine::AudioEngine& audio() {
    return engine::AudioEngine::shared();
}

// Starts a track only when music is on and nothing plays: a screen that wants a different track
// stops the running one first.
void playMusic(const char* file) {
    if (Helper::checkMuteMe() || audio().isMusicPlaying()) {
        return;
    }
    audio().playMusic(file, true);
}

void playEffect(const std::string& file) {
    if (Helper::checkMuteSe()) {
        return;
    }
    audio().playEffect(file);
}

} // namespace

void Helper::playPuzzleBGM() {
    playMusic("ogg/puzzle_bgm.ogg");
}

void Helper::playActionBGM() {
    playMusic("ogg/action_bgm.ogg");
}

void Helper::playMenuBGM() {
    playMusic(kMenuMusic);
}

void Helper::openMenuBGMAhead() {
    // The switch is not read: it may be turned on before the track is asked for, and opening a
    // track plays nothing.
    audio().openMusicAhead(kMenuMusic);
}

void Helper::stopBGM() {
    if (audio().isMusicPlaying()) {
        audio().stopMusic();
    }
}

void Helper::pauseBGM() {
    if (audio().isMusicPlaying()) {
        audio().pauseMusic();
    }
}

void Helper::resumeBGM() {
    if (checkMuteMe() || audio().isMusicPlaying()) {
        return;
    }
    audio().resumeMusic();
}

void Helper::playJump1() {
    playEffect(kJump);
}

void Helper::playGravity() {
    playEffect(kGravity);
}

void Helper::playCoinP() {
    playEffect(kCoin);
}

void Helper::playCoinPwithMute(bool muted) {
    // The action round reads the switch once when it starts and passes it in for every coin.
    if (!muted) {
        audio().playEffect(kCoin);
    }
}

void Helper::playStar() {
    playEffect(kStar);
}

void Helper::playDead() {
    playEffect(kDead);
}

void Helper::playCountdown() {
    playEffect(kCountdown);
}

void Helper::playLastcountdown() {
    playEffect(kLastCountdown);
}

void Helper::playCountdownend() {
    playEffect(kCountdownEnd);
}

void Helper::playButton() {
    playEffect(kButton);
}

void Helper::playSelect() {
    playEffect(kSelect);
}

void Helper::playRunner() {
    playEffect(kRunner);
}

void Helper::playDelete(int n) {
    const int number = std::clamp(n, kFirstDeleteSound, kLastDeleteSound);
    playEffect(deleteSound(number));
}

void Helper::playBomb() {
    playEffect(kBomb);
}

void Helper::playThunder() {
    playEffect(kThunder);
}

std::vector<std::string> Helper::effectFiles() {
    std::vector<std::string> files{kJump,  kGravity, kCoin,   kStar, kDead,   kCountdown, kLastCountdown,
                                   kCountdownEnd, kButton, kSelect, kRunner, kBomb, kThunder};
    for (int number = kFirstDeleteSound; number <= kLastDeleteSound; ++number) {
        files.push_back(deleteSound(number));
    }
    return files;
}

void Helper::decodeEffectsAhead() {
    audio().decodeAhead(effectFiles());
}

void Helper::finishEffectsWithin(float seconds) {
    // Counted as a scene fade counts, from the start of the step under way; a schedule counts from
    // the next step, so that step's time is taken off.
    engine::Director& director = engine::Director::instance();
    const float interval = std::max(0.0f, seconds - director.frameDelta());
    director.scheduler().schedule(
        nullptr, [](float) { audio().finishPreloads(); }, interval, "finishEffects", 1);
}

void Helper::preloadEffects() {
    for (const std::string& file : effectFiles()) {
        audio().preloadEffect(file);
    }
}
