#pragma once

#include "action/StageWatch.h"
#include "bots/Bot.h"
#include "desktop/CommandLine.h"
#include "desktop/DataFolderLock.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopOverlay.h"
#include "desktop/GamePads.h"
#include "desktop/Recording.h"
#include "desktop/UrlOpener.h"
#include "engine/core/AccelerationListener.h"
#include "puzzle/RoundWatch.h"

#include <SDL.h>

#include <signal.h>

#include <memory>
#include <optional>
#include <string>

class RunLoop;

/// The desktop player: the app in a phone-shaped window, or headless for a fixed number of frames,
/// as a shell over the application's run loop (RunLoop), which the phone runs as it is.
///
/// `start()` starts the loop the desktop's way (game data found from the command line or the
/// executable, the settings store in the desktop's data folder, language, clock and random source,
/// the desktop host, the view's frame size) and launches the application object. `run()` then
/// runs the loop; around it the player adds, through the loop's hooks:
/// - in a window: Escape and Backspace as the back key (which closes a host overlay first, and
///   in a running round opens its pause panel, before the game hears it); the arrow keys tilt the accelerometer's x
///   (-1 g / +1 g while held); Space presses the action stage's jump zone and P a round's pause
///   corner (as touch 1); F11 switches fullscreen; game controllers (GamePads) do the same with
///   the stick, the d-pad, A, B and Start; minimising or losing focus and coming back are the
///   app's background and foreground; the wheel scrolls. The loop itself makes the left mouse
///   button touch 0, refits the view when the window is resized and paces the steps;
/// - headless: exactly one frame interval (1/60 s) per frame.
/// The command line's scripted input (taps, swipes, back key, ads) runs in both, by step number.
/// Clicks on the host's placeholders go to the host, never to the game.
class DesktopPlayer {
public:
    explicit DesktopPlayer(PlayerOptions options);
    /// A player that plays `replay` back: its seed, clock and starting store, and its inputs at
    /// their steps (live input is ignored). `options` are the recording's own, as main() merges them.
    DesktopPlayer(PlayerOptions options, Recording replay);
    ~DesktopPlayer();
    DesktopPlayer(const DesktopPlayer&) = delete;
    DesktopPlayer& operator=(const DesktopPlayer&) = delete;

    /// False, after a line on stderr, when the player cannot start (no renderer, no data folder,
    /// headless on a data folder another player holds). A window on a folder another player holds
    /// starts only to say so: it shows that notice until it is closed and `run()` gives 1.
    bool start();
    /// Runs until the window closes, the game exits, the frames are done or SIGINT or SIGTERM
    /// comes (at the next frame; the status is then 128 + the signal's number); the process status.
    int run();

    /// One platform event, as the window loop gets it (public so tests can feed events).
    void handle(const SDL_Event& event);
    /// One frame of `dt` seconds: remote values, the tilt reading, the game's step, the host's timers.
    void step(float dt);
    /// One pass of the window loop at `now` (seconds on a monotonic clock): runs the steps due by
    /// then at the frame interval, drawing only the last. Returns the steps run.
    int runDueSteps(double now);
    /// Frames the game has stepped.
    int frames() const;
    const DesktopHost& host() const { return *host_; }
    /// The window (null headless).
    SDL_Window* window() const;
    const GamePads& pads() const { return pads_; }

    /// The settings store folder a player uses when none is given: $XDG_DATA_HOME/coincascade, or
    /// ~/.local/share/coincascade.
    static std::string defaultDataDir();
    /// The player's version, as --version prints it.
    static const char* version();
    /// Sets what the player's process runs with before any driver starts (call it first thing in
    /// main): Mesa's software GL rasteriser gets two threads unless the user chose a number, and
    /// every allocation of `kMappedBufferBytes` or more gets a mapping of its own (glibc's
    /// M_MMAP_THRESHOLD), so a freed picture goes back to the system whichever thread decoded it.
    static void setProcessDefaults();
    static constexpr int kMappedBufferBytes = 128 * 1024;

private:
    bool setUpResources();
    bool setUpWindow();
    void setUpHooks();
    bool takeEvent(const SDL_Event& event);
    void launch();
    // The screen the command line opens directly, or "" for the app's own launch.
    std::string directScene() const;
    // Starts decoding the startup screen's picture on a worker when the app's own launch opens it.
    void prefetchFirstPicture() const;
    void scriptedInput(int frame);
    void askForAd(const std::string& kind);
    void pressAt(engine::Vec2 pixels);
    void moveTo(engine::Vec2 pixels);
    void releaseAt(engine::Vec2 pixels);
    void pressButton(PlayerButton button, bool down);
    void backKey(bool down);
    void apply(const PlayerInput& input);
    void replayInputs(int step);
    bool setUpStore(const std::string& dataDir);
    bool lockDataFolder(const std::string& dataDir);
    void catchStopSignals();
    int stepLimit() const;
    void toggleFullscreen();
    void setWindowIcon();
    bool done() const;
    engine::Acceleration tilt();
    bool finish();
    void checkScreens();
    // With --trace, the scene's state hash on every Nth frame.
    void traceFrame() const;
    void printSummary() const;

    PlayerOptions options_;
    /// The data folder held against a second player; let go last, once the store is closed.
    DataFolderLock lock_;
    UrlOpener opener_;
    std::unique_ptr<RunLoop> loop_;
    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<DesktopOverlay> overlay_;
    std::unique_ptr<Bot> bot_;
    RoundWatch roundWatch_;
    StageWatch stageWatch_;
    std::string storePath_;
    /// The game data folder in use.
    std::string dataFolder_;
    /// The headless run's own data folder, removed at the end (empty: none).
    std::string temporaryDataDir_;
    std::optional<Recording> replay_;
    std::size_t nextReplayInput_ = 0;
    double replayTilt_ = 0.0;
    /// The run being recorded (--record): its head (options, seed, clock, store), the file it is
    /// written to as it goes, and the tilt it last recorded.
    std::optional<Recording> recording_;
    RecordingWriter recorder_;
    double recordedTilt_ = 0.0;
    GamePads pads_;
    bool left_ = false;
    bool right_ = false;
    // The back key's press went to the desktop (an overlay or a round's pause), and so does its
    // release.
    bool backTaken_ = false;
    std::uint32_t failedScenesSeen_ = 0;
    bool dataError_ = false; // a screen could not be built from the game data
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    bool signalsCaught_ = false;
    bool lockedOut_ = false; // another player holds the data folder: a window says so, nothing more
};
