#include "services/Helper.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"

// Music and effects, one operation per sound. The player's switches are read from the saved state at
// every call, so a change on the settings screen applies to the very next sound.

namespace {

constexpr int kFirstDeleteSound = 1;
constexpr int kLastDeleteSound = 28;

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
    playMusic("ogg/menu_bgm.ogg");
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
    playEffect("ogg/jump02.ogg");
}

void Helper::playGravity() {
    playEffect("ogg/speedmove.ogg");
}

void Helper::playCoinP() {
    playEffect("ogg/coinp.ogg");
}

void Helper::playCoinPwithMute(bool muted) {
    // The action round reads the switch once when it starts and passes it in for every coin.
    if (!muted) {
        audio().playEffect("ogg/coinp.ogg");
    }
}

void Helper::playStar() {
    playEffect("ogg/getstar.ogg");
}

void Helper::playDead() {
    playEffect("ogg/dead.ogg");
}

void Helper::playCountdown() {
    playEffect("ogg/countdown.ogg");
}

void Helper::playLastcountdown() {
    playEffect("ogg/lastcountdown.ogg");
}

void Helper::playCountdownend() {
    playEffect("ogg/runaway.ogg");
}

void Helper::playButton() {
    playEffect("ogg/button.ogg");
}

void Helper::playSelect() {
    playEffect("ogg/select.ogg");
}

void Helper::playRunner() {
    playEffect("ogg/runner.ogg");
}

void Helper::playDelete(int n) {
    const int number = std::clamp(n, kFirstDeleteSound, kLastDeleteSound);
    playEffect("ogg/delete" + std::to_string(number) + ".ogg");
}

void Helper::playBomb() {
    playEffect("ogg/bomb.ogg");
}

void Helper::playThunder() {
    playEffect("ogg/thunder.ogg");
}
