#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The game's sound: one background-music channel and short effects. Names are resource names
/// ("ogg/menu_bgm.ogg"). Calls never fail loudly: a missing file or device just stays silent.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    /// Starts `file` on the music channel, replacing what played there.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// Lets `file`, a track `playMusic` will soon be asked for, be opened now on another thread,
    /// where an engine can, so that starting it then is cheap. Plays nothing and names no fault.
    virtual void openMusicAhead(const std::string& file) { (void)file; }
    /// True while music plays (not paused, not stopped).
    virtual bool isMusicPlaying() const = 0;
    /// True while music is paused.
    virtual bool isMusicPaused() const = 0;

    /// Makes `file` ready to play at once. It may decode on other threads: see `finishPreloads`.
    virtual void preloadEffect(const std::string& file) = 0;
    /// Lets the effects that `preloadEffect` will be asked for soon start decoding now, where an
    /// engine can. A missing file is named only by its preload; `finishPreloads` waits for these
    /// too.
    virtual void decodeAhead(const std::vector<std::string>& files) { (void)files; }
    /// Waits until every effect asked for with `preloadEffect` is ready (or named as a fault).
    virtual void finishPreloads() {}
    /// Plays `file` once at pitch 1, pan 0, gain 1.
    virtual void playEffect(const std::string& file) = 0;

    /// The engine the game uses. A silent one until `setShared` installs another.
    static AudioEngine& shared();
    /// Installs `engine` as the shared one (the old one is destroyed).
    static void setShared(std::unique_ptr<AudioEngine> engine);
    /// Shuts the shared engine down (a silent one takes its place).
    static void end();
};

} // namespace engine
