#pragma once

#include "engine/audio/AudioEngine.h"

#include <string>
#include <vector>

namespace engine {

/// A silent audio engine that records every call, for tests. Keeps the music state the way a real
/// device would (play, pause, resume, stop).
class RecordingAudio : public AudioEngine {
public:
    struct Call {
        std::string
            op; ///< "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "preloadEffect", "playEffect"
        std::string file; ///< the file, where the call has one
        bool loop = false;
        bool operator==(const Call&) const = default;
    };

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return playing_ && !paused_; }
    bool isMusicPaused() const override { return playing_ && paused_; }
    void preloadEffect(const std::string& file) override;
    void playEffect(const std::string& file) override;

    const std::vector<Call>& calls() const { return calls_; }
    /// The effects played, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return music_; }
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::string music_;
    bool playing_ = false;
    bool paused_ = false;
};

} // namespace engine
