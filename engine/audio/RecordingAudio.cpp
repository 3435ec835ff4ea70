// The silent audio engine for tests: each call recorded, the music's state kept as a device would.
#include "engine/audio/RecordingAudio.h"

namespace engine {

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    calls_.push_back({"playMusic", file, loop});
    music_ = file;
    playing_ = true;
    paused_ = false;
}

void RecordingAudio::stopMusic() {
    calls_.push_back({"stopMusic", {}, false});
    playing_ = false;
    paused_ = false;
}

void RecordingAudio::pauseMusic() {
    calls_.push_back({"pauseMusic", {}, false});
    if (playing_) {
        paused_ = true;
    }
}

void RecordingAudio::resumeMusic() {
    calls_.push_back({"resumeMusic", {}, false});
    paused_ = false;
}

void RecordingAudio::preloadEffect(const std::string& file) {
    calls_.push_back({"preloadEffect", file, false});
}

void RecordingAudio::playEffect(const std::string& file) {
    calls_.push_back({"playEffect", file, false});
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) {
        if (c.op == "playEffect") {
            out.push_back(c.file);
        }
    }
    return out;
}

} // namespace engine
