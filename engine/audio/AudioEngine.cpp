// The shared audio engine: the one the game plays through, set by the host.
#include "engine/audio/AudioEngine.h"

namespace engine {

namespace {

// What plays when no engine is installed: nothing, with the music state answered as a device
// would answer it.
class SilentAudio : public AudioEngine {
public:
    void playMusic(const std::string&, bool) override {
        playing_ = true;
        paused_ = false;
    }
    void stopMusic() override { playing_ = paused_ = false; }
    void pauseMusic() override { paused_ = playing_; }
    void resumeMusic() override { paused_ = false; }
    bool isMusicPlaying() const override { return playing_ && !paused_; }
    bool isMusicPaused() const override { return playing_ && paused_; }
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string&) override {}

private:
    bool playing_ = false;
    bool paused_ = false;
};

std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

} // namespace

AudioEngine& AudioEngine::shared() {
    if (!slot()) {
        slot() = std::make_unique<SilentAudio>();
    }
    return *slot();
}

void AudioEngine::setShared(std::unique_ptr<AudioEngine> engine) {
    slot() = std::move(engine);
}

void AudioEngine::end() {
    slot().reset();
}

} // namespace engine
