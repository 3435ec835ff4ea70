// The audio engine on SDL2_mixer: opening the device, the music channel and the effects.
#include "engine/audio/SdlAudio.h"

#include "engine/core/Log.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// A sound of the game's data through `load` (music or effect), given a stream over the file that
// it closes; a missing or unreadable file is a data fault, named once, and plays as silence.
template <typename Load> auto loadSound(const std::string& file, Load load) -> decltype(load(nullptr)) {
    const std::string where = Resources::locate(file);
    if (where.empty()) {
        DataFaults::report(file, "audio: no sound named " + file);
        return nullptr;
    }
    SDL_RWops* stream = Resources::openLocated(where);
    auto* sound = stream != nullptr ? load(stream) : nullptr;
    if (sound == nullptr) {
        DataFaults::report(file, "audio: cannot decode " + file + ": " + Mix_GetError());
    }
    return sound;
}

// How many effects decode at once: enough to spread the launch's preloading over a few cores,
// few enough to leave the rest of the machine to the game.
int maxDecoders() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores / 2u, 1u, 4u));
}

// What SDL keeps for a thread (its error text) is freed only when the thread says it ends, unless
// SDL made the thread itself; these threads are the game's own.
void endSdlThread() {
    SDL_TLSCleanup();
}

// The decoding threads give way to every other thread of the game: the frame's own work and the
// pictures the next screen waits for come first, and the effects, needed only once a screen takes
// input again, fill the time those leave. (On Linux and Android a thread has a nice value of its
// own; elsewhere they keep the usual priority.)
void giveWay() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}

bool isOggVorbis(const std::string& file) {
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
}

} // namespace

SdlAudio::SdlAudio(const std::string& driver) {
    if (!driver.empty()) {
        // Override, because an SDL_AUDIODRIVER variable in the environment outranks a plain hint.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    }
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) {
        // The hint only chooses the driver for this opening; later ones choose for themselves.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (subsystem_) {
        Mix_Init(MIX_INIT_OGG);
        // Every sound of the game is mono, and the mixer stores each effect decoded in its own
        // format: mixing in mono keeps them at half the size of stereo (1.6 MiB for all of them).
        // SDL spreads the one channel over the device's speakers, as a stereo mixer would.
        open_ = Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 1, 1024, nullptr,
                                    SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0;
    }
    if (!open_) {
        Log::write(Log::Level::Warning,
                   std::string("audio: no output device (") + SDL_GetError() + "); sound is off");
        return;
    }
    Mix_AllocateChannels(16);
    // Every channel plays at full gain; effects are never panned or pitch-shifted.
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Uint16 format = 0;
    Mix_QuerySpec(&mixer_.rate, &format, &mixer_.channels);
    mixer_.format = format;
}

SdlAudio::~SdlAudio() {
    finishPreloads();
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        dropMusicAhead();
        Mix_FreeMusic(music_);
        for (auto& [name, chunk] : effects_) {
            Mix_FreeChunk(chunk);
        }
        samples_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::playMusic(const std::string& file, bool loop) {
    if (!open_) {
        // Answer as a device would: a track that is not there does not play.
        musicFile_ = file;
        playing_ = Resources::exists(file);
        if (!playing_) {
            DataFaults::report(file, "audio: no sound named " + file);
        }
        paused_ = false;
        looping_ = loop;
        return;
    }
    Mix_HaltMusic();
    playing_ = false;
    paused_ = false;
    // The last track stays loaded, so replaying it after a stop does not decode it again.
    if (file != musicFile_ || music_ == nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_ = file;
        if (file == aheadFile_ && aheadMusic_.valid()) {
            OpenedMusic opened = aheadMusic_.get();
            aheadFile_.clear();
            music_ = opened.music;
            if (music_ == nullptr) {
                DataFaults::report(file, "audio: cannot decode " + file + ": " + opened.error);
            }
        } else {
            // Streamed: the mixer reads the track from the data as it plays it.
            music_ = loadSound(file, [](SDL_RWops* stream) { return Mix_LoadMUS_RW(stream, 1); });
        }
    }
    if (music_ != nullptr && Mix_PlayMusic(music_, loop ? -1 : 0) == 0) {
        playing_ = true;
        looping_ = loop;
    }
}

void SdlAudio::openMusicAhead(const std::string& file) {
    if (!open_ || (file == musicFile_ && music_ != nullptr) || (file == aheadFile_ && aheadMusic_.valid())) {
        return;
    }
    dropMusicAhead();
    // Found here, as `playMusic` would find it; a missing track is left for it to name.
    const std::string where = Resources::locate(file);
    if (where.empty()) {
        return;
    }
    readyConverters();
    aheadFile_ = file;
    // Opening an Ogg Vorbis track reads its headers and sets its decoder up, the costly part of
    // starting it. SDL_mixer's loading takes no lock and touches nothing the mixing does: it reads
    // the music readers opened with the device and the mixer's format, both set before this
    // thread starts. Playing and freeing stay on this thread, under the mixer's own lock.
    aheadMusic_ = std::async(std::launch::async, [where] {
        OpenedMusic opened;
        SDL_RWops* stream = Resources::openLocated(where);
        opened.music = stream != nullptr ? Mix_LoadMUS_RW(stream, 1) : nullptr;
        if (opened.music == nullptr) {
            // SDL keeps its error text per thread: taken here, where it was set.
            opened.error = Mix_GetError();
        }
        endSdlThread();
        return opened;
    });
}

void SdlAudio::dropMusicAhead() {
    if (aheadMusic_.valid()) {
        Mix_FreeMusic(aheadMusic_.get().music);
    }
    aheadFile_.clear();
}

void SdlAudio::stopMusic() {
    if (open_) {
        Mix_HaltMusic();
    }
    playing_ = false;
    paused_ = false;
}

void SdlAudio::pauseMusic() {
    if (!isMusicPlaying()) {
        return;
    }
    if (open_) {
        Mix_PauseMusic();
    }
    paused_ = true;
}

void SdlAudio::resumeMusic() {
    if (!isMusicPaused()) {
        return;
    }
    if (open_) {
        Mix_ResumeMusic();
    }
    paused_ = false;
}

bool SdlAudio::isMusicPlaying() const {
    // A track played once ends by itself; the mixer knows when.
    return playing_ && !paused_ && (!open_ || Mix_PlayingMusic() != 0);
}

bool SdlAudio::isMusicPaused() const {
    return playing_ && paused_;
}

Mix_Chunk* SdlAudio::effect(const std::string& file) {
    auto it = effects_.find(file);
    if (it != effects_.end()) {
        return it->second;
    }
    if (auto decoding = decoding_.find(file); decoding != decoding_.end()) {
        return collect(decoding);
    }
    // An Ogg Vorbis effect never preloaded goes through the same decoder and limits, not the
    // mixer's own reader.
    if (open_ && startDecoding(file)) {
        return collect(decoding_.find(file));
    }
    return mixerEffect(file);
}

Mix_Chunk* SdlAudio::mixerEffect(const std::string& file) {
    Mix_Chunk* chunk = loadSound(file, [](SDL_RWops* stream) { return Mix_LoadWAV_RW(stream, 1); });
    effects_.emplace(file, chunk);
    return chunk;
}

bool SdlAudio::needsLoading(const std::string& file) const {
    return open_ && effects_.count(file) == 0 && decoding_.count(file) == 0;
}

void SdlAudio::preloadEffect(const std::string& file) {
    if (needsLoading(file) && !startDecoding(file)) {
        effect(file);
    }
}

void SdlAudio::decodeAhead(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (needsLoading(file)) {
            startDecoding(file);
        }
    }
}

void SdlAudio::readyConverters() {
    if (convertersReady_) {
        return;
    }
    convertersReady_ = true;
    // SDL chooses its sample converters and builds its resampler's table in globals the first time
    // a conversion is built. One built here, on the main thread, before any other thread converts
    // (a resampling one, so that the table is made too).
    SDL_AudioCVT convert;
    SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, mixer_.rate / 2, mixer_.format,
                      static_cast<Uint8>(mixer_.channels), mixer_.rate);
}

bool SdlAudio::startDecoding(const std::string& file) {
    // Found here, on the main thread, so that the names a screen reads are logged in its order.
    std::string where = Resources::locate(file);
    if (where.empty() || !isOggVorbis(file)) {
        return false;
    }
    readyConverters();
    Job job{std::move(where), mixer_, {}};
    decoding_.emplace(file, job.done.get_future());
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(job));
    if (busyDecoders_ < maxDecoders()) {
        ++busyDecoders_;
        decoders_.emplace_back([this] { decodeQueued(); });
    }
    return true;
}

// A decoding thread: takes effects from the queue until it is empty. It reads, decodes and converts
// to the mixer's format; the main thread only wraps the finished bytes as chunks (the mixer's own
// calls stay on the main thread).
void SdlAudio::decodeQueued() {
    giveWay();
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            if (queue_.empty()) {
                --busyDecoders_;
                endSdlThread();
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job.done.set_value(prepareEffect(Resources::readLocated(job.where), job.target));
    }
}

Mix_Chunk*
SdlAudio::collect(std::unordered_map<std::string, std::future<PreparedEffect>>::iterator decoding) {
    const std::string file = decoding->first;
    PreparedEffect prepared = decoding->second.get();
    decoding_.erase(decoding);
    if (!prepared.refused.empty()) {
        // A Vorbis stream this decoder refused is not handed to the mixer, which would read the
        // same header and ask for the same memory: the effect stays silent.
        DataFaults::report(file, "audio: cannot decode " + file + ": " + prepared.refused);
        effects_.emplace(file, nullptr);
        return nullptr;
    }
    Mix_Chunk* chunk = prepared.bytes.empty() ? nullptr
                                              : Mix_QuickLoad_RAW(prepared.bytes.data(),
                                                                  static_cast<Uint32>(prepared.bytes.size()));
    if (chunk == nullptr) {
        // What is not Vorbis at all, or what SDL cannot convert, the mixer is asked to read (and
        // names the file if it cannot).
        return mixerEffect(file);
    }
    // Moved, the bytes stay where the chunk points.
    samples_.push_back(std::move(prepared.bytes));
    effects_.emplace(file, chunk);
    return chunk;
}

SdlAudio::PreparedEffect SdlAudio::prepareEffect(const std::optional<std::vector<std::uint8_t>>& file,
                                                 const MixerFormat& target) {
    PreparedEffect out;
    if (!file) {
        return out;
    }
    const OggDecoding decoded = decodeOggVorbis(*file);
    if (!decoded.pcm) {
        if (!decoded.notVorbis) {
            out.refused = decoded.error;
        }
        return out;
    }
    const Pcm& pcm = *decoded.pcm;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.rate, target.format,
                          static_cast<Uint8>(target.channels), target.rate) < 0) {
        return out;
    }
    // Lengths in 64 bits until they are known to fit SDL's ints: the converted effect within the
    // limit, and the buffer SDL converts it in (the input times its growth) within four times that.
    const std::uint64_t length = pcm.samples.size() * sizeof(std::int16_t);
    const std::uint64_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    const std::uint64_t played =
        frames * static_cast<std::uint64_t>(target.rate) / static_cast<std::uint64_t>(pcm.rate) *
        static_cast<std::uint64_t>(target.channels) * (SDL_AUDIO_BITSIZE(target.format) / 8);
    const std::uint64_t working = length * static_cast<std::uint64_t>(std::max(convert.len_mult, 1));
    if (played > EffectLimits::kMaxBytes || working > 4 * EffectLimits::kMaxBytes) {
        out.refused = "it plays as " + std::to_string(std::max(played, working) >> 20) +
                      " MiB or more; an effect may be " + std::to_string(EffectLimits::kMaxBytes >> 20) +
                      " MiB";
        return out;
    }
    convert.len = static_cast<int>(length);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(working));
    std::memcpy(bytes.data(), pcm.samples.data(), static_cast<std::size_t>(length));
    convert.buf = bytes.data();
    if (convert.needed != 0 && SDL_ConvertAudio(&convert) != 0) {
        return out;
    }
    bytes.resize(static_cast<std::size_t>(convert.needed != 0 ? convert.len_cvt : convert.len));
    out.bytes = std::move(bytes);
    return out;
}

void SdlAudio::finishPreloads() {
    while (!decoding_.empty()) {
        collect(decoding_.begin());
    }
    // Every job is taken and done: the decoding threads are ending, and the next preloads start
    // threads of their own.
    for (std::thread& decoder : decoders_) {
        decoder.join();
    }
    decoders_.clear();
}

void SdlAudio::playEffect(const std::string& file) {
    if (!open_) {
        return;
    }
    Mix_Chunk* chunk = effect(file);
    if (chunk == nullptr) {
        return;
    }
    Mix_PlayChannel(-1, chunk, 0);
}

} // namespace engine
