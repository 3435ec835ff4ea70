#pragma once

#include "engine/audio/AudioEngine.h"

#include <string>
#include <unordered_map>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

/// The audio engine on SDL2_mixer: one music channel and any number of effects at once.
/// Files are resource names found through `Resources`.
///
/// With no audio device (the mixer cannot open one) it prints one line on stderr and goes
/// silent; it still tracks the music state the calls ask for (play, pause, resume, stop), so the
/// game behaves the same with or without sound. A music or effect file that is missing or cannot
/// be decoded just stays silent; a missing music file leaves the channel stopped.
///
/// Opens SDL's audio subsystem for its lifetime; make at most one at a time (the mixer is global).
class SdlAudio : public AudioEngine {
public:
    /// Opens the default output device; `driver` names an SDL audio driver to use instead of
    /// SDL's choice (SDL_AUDIODRIVER), e.g. "dummy".
    explicit SdlAudio(const std::string& driver = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Plays `file` on the music channel, replacing what played there; `loop` repeats it for ever.
    void playMusic(const std::string& file, bool loop) override;
    /// Stops the music; the track stays loaded for the next play.
    void stopMusic() override;
    /// Pauses the music if it plays.
    void pauseMusic() override;
    /// Resumes paused music.
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    bool isMusicPaused() const override;

    /// Decodes `file` into the effect cache so its first play does not wait for the disk.
    void preloadEffect(const std::string& file) override;
    /// Plays `file` once at pitch 1, pan 0 (centre) and gain 1 on a free channel.
    void playEffect(const std::string& file) override;

    /// True when an audio device is open (false on the silent path).
    bool hasDevice() const { return open_; }
    /// The track on the music channel ("" when none).
    const std::string& currentMusic() const { return musicFile_; }

private:
    Mix_Chunk* effect(const std::string& file);

    bool open_ = false;
    bool subsystem_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    // Null entries remember files that are missing, so they are not looked for at every play.
    std::unordered_map<std::string, Mix_Chunk*> effects_;
};

} // namespace engine
