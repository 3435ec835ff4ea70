#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudio.h"

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
} // namespace

AudioEngine& AudioEngine::shared() {
    if (!slot()) {
        // A recorder is as silent as no device, and keeps the state calls consistent.
        slot() = std::make_unique<RecordingAudio>();
    }
    return *slot();
}

void AudioEngine::setShared(std::unique_ptr<AudioEngine> engine) { slot() = std::move(engine); }

void AudioEngine::end() { slot().reset(); }

} // namespace engine
