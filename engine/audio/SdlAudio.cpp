#include "engine/audio/SdlAudio.h"

#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

namespace engine {

namespace {

// A sound of the game's data through `load` (music or effect); a missing or unreadable file is
// a data fault, named once, and plays as silence.
template <typename Load> auto loadSound(const std::string& file, Load load) -> decltype(load("")) {
    const std::string path = Resources::fullPath(file);
    if (path.empty()) {
        DataFaults::report(file, "audio: no sound named " + file);
        return nullptr;
    }
    auto* sound = load(path.c_str());
    if (sound == nullptr) {
        DataFaults::report(file, "audio: cannot decode " + file + ": " + Mix_GetError());
    }
    return sound;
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
        std::fprintf(stderr, "audio: no output device (%s); sound is off\n", SDL_GetError());
        return;
    }
    Mix_AllocateChannels(16);
    // Every channel plays at full gain; effects are never panned or pitch-shifted.
    Mix_Volume(-1, MIX_MAX_VOLUME);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_FreeMusic(music_);
        for (auto& [name, chunk] : effects_) {
            Mix_FreeChunk(chunk);
        }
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
        music_ = loadSound(file, [](const char* path) { return Mix_LoadMUS(path); });
    }
    if (music_ != nullptr && Mix_PlayMusic(music_, loop ? -1 : 0) == 0) {
        playing_ = true;
        looping_ = loop;
    }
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
    Mix_Chunk* chunk = loadSound(file, [](const char* path) { return Mix_LoadWAV(path); });
    effects_.emplace(file, chunk);
    return chunk;
}

void SdlAudio::preloadEffect(const std::string& file) {
    if (open_) {
        effect(file);
    }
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
