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
    /// Vorbis file decodes on one of a few decoding threads, which give way to the game's others (a
    /// play before it is ready waits for that one effect); a missing file is named at once.
    void preloadEffect(const std::string& file) override;
    /// Starts the Ogg Vorbis files among `files` decoding as `preloadEffect` would (one that cannot
    /// be decoded is named by `finishPreloads`); missing files and others are left to it.
    void decodeAhead(const std::vector<std::string>& files) override;
    /// Waits for every effect still decoding; one that cannot be decoded is named then.
    void finishPreloads() override;
    /// Plays `file` once at pitch 1, pan 0 (centre) and gain 1 on a free channel.
    void playEffect(const std::string& file) override;

    /// Opens `file` for the music channel on another thread, so that a `playMusic` of it soon after
    /// only starts it. Names no fault: `playMusic` does, as if it had opened the file itself.
    void openMusicAhead(const std::string& file) override;

    /// The mixer's own format, which it keeps every effect in.
    struct MixerFormat {
        int rate = 0;
        std::uint16_t format = 0; ///< an SDL_AudioFormat
        int channels = 0;
    };
    /// An effect made ready for the mixer on a decoding thread.
    struct PreparedEffect {
        /// The effect as the mixer plays it, in its format; empty when there is none.
        std::vector<std::uint8_t> bytes;
        /// Why a Vorbis stream stays silent, which is named as a fault; empty otherwise. With
        /// neither bytes nor a refusal, the file is left to the mixer's own readers.
        std::string refused;
    };
    /// A file's bytes (none when it could not be read), decoded and converted to `target` within
    /// `EffectLimits`. Any thread, once an `SdlAudio` with a device has readied SDL's converters
    /// (which the first effect decoded or music opened ahead does).
    static PreparedEffect prepareEffect(const std::optional<std::vector<std::uint8_t>>& file,
                                        const MixerFormat& target);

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
    struct Job {
        std::string where; // the effect as Resources::locate found it
        MixerFormat target;
        std::promise<PreparedEffect> done;
    };
    // A track opened on another thread, or why it could not be.
    struct OpenedMusic {
        Mix_Music* music = nullptr;
        std::string error;
    };

    Mix_Chunk* effect(const std::string& file);
    // `file` as the mixer's own readers load it, into the cache.
    Mix_Chunk* mixerEffect(const std::string& file);
    // Waits for `decoding`'s effect and wraps it as a chunk in the cache.
    Mix_Chunk* collect(std::unordered_map<std::string, std::future<PreparedEffect>>::iterator decoding);
    // Readies SDL's converters on this thread before any other thread converts.
    void readyConverters();
    // Frees the track opened ahead, if any (waiting for it to be opened).
    void dropMusicAhead();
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
    // The track opened ahead, by file, until `playMusic` takes it.
    std::string aheadFile_;
    std::future<OpenedMusic> aheadMusic_;
    MixerFormat mixer_;
    bool convertersReady_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    // Null entries remember files that are missing, so they are not looked for at every play.
    std::unordered_map<std::string, Mix_Chunk*> effects_;
    // The samples of the effects decoded here, which their chunks point into.
    std::vector<std::vector<std::uint8_t>> samples_;
    // Effects being decoded, by file; the queue the decoding threads take them from.
    std::unordered_map<std::string, std::future<PreparedEffect>> decoding_;
    std::mutex queueMutex_;
    std::deque<Job> queue_;
    int busyDecoders_ = 0;
    std::vector<std::thread> decoders_;
};

} // namespace engine
