#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/OggVorbis.h"

#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

/// The audio engine on SDL2_mixer: one music channel and any number of effects at once.
/// Files are resource names found through `Resources`.
///
/// With no audio device (the mixer cannot open one) it writes one line to the game's log and goes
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

    /// Decodes `file` into the effect cache so its first play does not wait for the disk. An Ogg
    /// Vorbis file decodes on one of a few decoding threads (a play before it is ready waits for
    /// that one effect); a missing file is named at once.
    void preloadEffect(const std::string& file) override;
    /// Starts the Ogg Vorbis files among `files` decoding as `preloadEffect` would (one that cannot
    /// be decoded is named by `finishPreloads`); missing files and others are left to it.
    void decodeAhead(const std::vector<std::string>& files) override;
    /// Waits for every effect still decoding; one that cannot be decoded is named then.
    void finishPreloads() override;
    /// Plays `file` once at pitch 1, pan 0 (centre) and gain 1 on a free channel.
    void playEffect(const std::string& file) override;

    /// The decoded effect of `file` if it is in the effect cache, or null (for tests).
    const Mix_Chunk* cachedEffect(const std::string& file) const {
        auto it = effects_.find(file);
        return it == effects_.end() ? nullptr : it->second;
    }
    /// Whether `file` is being decoded on the decoding threads, not yet collected (for tests).
    bool isDecoding(const std::string& file) const { return decoding_.count(file) != 0; }
    /// True when an audio device is open (false on the silent path).
    bool hasDevice() const { return open_; }
    /// The track on the music channel ("" when none).
    const std::string& currentMusic() const { return musicFile_; }

private:
    // A decoding thread's result: the samples, or why not (none when the file could not be read).
    using Decoded = std::optional<OggDecoding>;
    struct Job {
        std::string where; // the effect as Resources::locate found it
        std::promise<Decoded> done;
    };

    Mix_Chunk* effect(const std::string& file);
    // `file` as the mixer's own readers load it, into the cache.
    Mix_Chunk* mixerEffect(const std::string& file);
    // Waits for `decoding`'s samples and makes them an effect in the cache.
    Mix_Chunk* collect(std::unordered_map<std::string, std::future<Decoded>>::iterator decoding);
    // The effect of `pcm` in the mixer's own format; null when the mixer cannot convert it, or,
    // saying why in `refused`, when it would be too big.
    Mix_Chunk* chunkOf(const Pcm& pcm, std::string& refused);
    // Whether `file` is neither in the effect cache nor decoding, with a device to play it on.
    bool needsLoading(const std::string& file) const;
    // Queues an Ogg Vorbis `file` for the decoding threads (starting one if fewer are busy than
    // allowed); false, queuing nothing, when it is missing or of another kind.
    bool startDecoding(const std::string& file);
    void decodeQueued();

    bool open_ = false;
    bool subsystem_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    // Null entries remember files that are missing, so they are not looked for at every play.
    std::unordered_map<std::string, Mix_Chunk*> effects_;
    // The samples of the effects decoded here, which their chunks point into.
    std::vector<std::vector<std::uint8_t>> samples_;
    // Effects being decoded, by file; the queue the decoding threads take them from.
    std::unordered_map<std::string, std::future<Decoded>> decoding_;
    std::mutex queueMutex_;
    std::deque<Job> queue_;
    int busyDecoders_ = 0;
    std::vector<std::thread> decoders_;
};

} // namespace engine
