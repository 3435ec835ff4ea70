// The desktop player: set-up, the window or headless frames over the run loop, scripts, replays, hooks.
#include "desktop/DesktopPlayer.h"

#include "desktop/DataErrorScreen.h"

#include "GameSettings.h"
#include "app/AppDelegate.h"
#include "app/RunLoop.h"
#include "app/SceneCatalogue.h"
#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "app/bridge/Host.h"
#include "bots/BotCatalogue.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneHash.h"
#include "screens/DefaultLayer.h"
#include "screens/Screen.h"

#include <SDL_image.h>

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Frames a scripted swipe takes from press to release.
constexpr int kSwipeFrames = 10;
// The phone shape a window gets when no size is asked for, before it is fitted to the screen.
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// The sheets every screen shares, in the order the startup screen loads them, for a screen opened
// directly.
constexpr const char* kSharedSheets[] = {"tiles.plist", "tileset_with_padding.plist", "chara_running.plist",
                                         "chara_running_red.plist"};
// The game's own icon, in the game data.
constexpr const char* kIconName = "app_icon.png";

fs::path executableDir() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

// A file every copy of the game data has: a folder without it is not the game's data.
constexpr const char* kGameDataMarker = "Localized_en";

DesktopHost::Config hostConfig(const PlayerOptions& options) {
    DesktopHost::Config config;
    config.headless = options.headless;
    config.country = options.country;
    if (config.country.empty()) {
        const char* locale = std::getenv("LC_ALL");
        if (locale == nullptr || *locale == '\0') {
            locale = std::getenv("LANG");
        }
        config.country = DesktopHost::countryFromLocale(locale != nullptr ? locale : "");
    }
    config.appVersion = GAME_APP_VERSION;
    utsname names{};
    if (uname(&names) == 0) {
        config.osVersion = std::string(names.sysname) + " " + names.release;
        config.deviceName = std::string(names.machine) + " desktop";
    }
    config.remote = options.remote;
    config.installed.insert(options.installed.begin(), options.installed.end());
    return config;
}

// The signal (SIGINT, SIGTERM) that asked the player to stop, or 0.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}

// The game's design width, which the notice shown without the game is laid out in as well.
constexpr float kDesignWidth = 640.0f;

// The touch the keyboard and the game controllers press with; the mouse is touch 0.
constexpr int kButtonTouch = 1;

} // namespace

DesktopPlayer::DesktopPlayer(PlayerOptions options)
    : options_(std::move(options)), loop_(std::make_unique<RunLoop>()) {}

DesktopPlayer::DesktopPlayer(PlayerOptions options, Recording replay)
    : options_(std::move(options)), loop_(std::make_unique<RunLoop>()), replay_(std::move(replay)) {
    options_.seed = replay_->seed;
    options_.time = replay_->time;
}

DesktopPlayer::~DesktopPlayer() {
    // The game and the engine first, while the host and the overlay it draws through still stand.
    AppDelegate::destroyInstance();
    engine::resetProcessState();
    Host::setCurrent(nullptr);
    overlay_.reset();
    loop_.reset();
    if (signalsCaught_) {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    if (!temporaryDataDir_.empty()) {
        std::error_code error;
        fs::remove_all(temporaryDataDir_, error);
    }
}

// SIGINT and SIGTERM stop the run at the next frame, so `timeout` and Ctrl-C end a headless run
// (and a window) with its store closed, its recording and summary written. The same signal again
// is the same request: `timeout` sends its signal to the player and then to its whole process
// group, so ending the process on a second one would lose the summary. SDL's own handlers are
// kept out (they only post a quit event, which a headless run never reads).
void DesktopPlayer::catchStopSignals() {
    stopSignal = 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
    signalsCaught_ = true;
}

int DesktopPlayer::frames() const {
    return loop_->frames();
}

SDL_Window* DesktopPlayer::window() const {
    return loop_->window();
}

void DesktopPlayer::setProcessDefaults() {
    // Mesa's software GL rasteriser (llvmpipe, what draws where there is no GPU) starts a thread
    // per core, and for frames of this size handing the work round costs more than it saves: on a
    // 15-core machine a round in play took 17.3 ms of CPU a frame with every thread and 10.6 ms
    // with two, at the same 60 frames/s. A value the user set is kept; GPU drivers ignore it.
    setenv("LP_NUM_THREADS", "2", 0);
    // Without TZ, glibc looks at /etc/localtime again for every local time it works out, and
    // PhysicsFS works one out for each entry of a zip archive it mounts: most of the time of
    // mounting the game's data from an archive. The same zone, named, is read once. A zone the
    // user set is kept.
    setenv("TZ", ":/etc/localtime", 0);
    // Pictures decode into buffers of a few hundred KiB to a few MiB, some on worker threads, and
    // are freed once the GPU has its copy. glibc raises its mapping threshold after the first such
    // buffer is freed, so the next ones come from the heap of the thread that asked, where their
    // space stays resident once freed and the main thread cannot use it again: the way in to the
    // title peaked 6 MiB higher for decoding its pictures on workers. A fixed threshold gives each
    // buffer of 128 KiB or more a mapping of its own, handed back when it is freed. A threshold
    // the user set (GLIBC_TUNABLES) is kept.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables == nullptr || std::strstr(tunables, "mmap_threshold") == nullptr) {
        mallopt(M_MMAP_THRESHOLD, kMappedBufferBytes);
    }
}

std::string DesktopPlayer::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg != nullptr && xdg[0] == '/') {
        return (fs::path(xdg) / "coincascade").string();
    }
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr ? home : ".") / ".local" / "share" / "coincascade").string();
}

const char* DesktopPlayer::version() {
    return GAME_APP_VERSION;
}

bool DesktopPlayer::setUpResources() {
    // Installed, the data sits beside the player (share/coincascade next to bin/). Only a player
    // still in its build folder falls back on the checkout's folder it was built from, so an
    // installed copy never reads the checkout.
    const fs::path exe = executableDir();
    std::vector<fs::path> candidates;
    if (options_.resources.empty()) {
        candidates = {exe / "resources", exe.parent_path() / "share" / "coincascade",
                      exe.parent_path() / "resources"};
        const std::string build = fs::path(GAME_BUILD_DIR).lexically_normal().string();
        if (exe.lexically_normal().string().starts_with(build + "/")) {
            candidates.emplace_back(GAME_SOURCE_RESOURCES);
        }
    } else {
        candidates = {options_.resources};
    }
    for (const fs::path& dir : candidates) {
        std::error_code error;
        // --resources may also name a zip archive of the data (at its root or under assets/).
        const bool given = !options_.resources.empty();
        if (dir.empty() || !(fs::is_directory(dir, error) || (given && fs::is_regular_file(dir, error)))) {
            continue;
        }
        if (!RunLoop::setDataFolder(dir.string()) || !engine::Resources::exists(kGameDataMarker)) {
            engine::Resources::clearSearchPaths();
            if (given) {
                std::fprintf(stderr, "coincascade: %s holds no game data (no %s in it)\n", dir.c_str(),
                             kGameDataMarker);
                return false;
            }
            continue;
        }
        dataFolder_ = dir.string();
        return true;
    }
    std::fprintf(stderr, "coincascade: no game data folder found%s%s (give one with --resources)\n",
                 options_.resources.empty() ? "" : " at ", options_.resources.c_str());
    return false;
}

bool DesktopPlayer::setUpWindow() {
    RunLoop::Display display;
    display.headless = options_.headless;
    display.noDisplayHint = "; try --headless";
    if (options_.headless) {
        display.size = options_.size.value_or(std::make_pair(kDefaultWidth, kDefaultHeight));
        // The hidden window loads the display's libraries; the picture's decoding waits for
        // them, as a busy thread beside their loading slows it down by a third (measured here
        // with a thread that only counted), and runs beside the making of the renderer instead.
        display.driverLoaded = [this] { prefetchFirstPicture(); };
        return loop_->openDisplay(display);
    }
    const std::pair<int, int> wanted = options_.size.value_or(std::make_pair(kDefaultWidth, kDefaultHeight));
    display.size = wanted;
    display.fullscreen = options_.fullscreen;
    // A window draws straight into itself; a screenshot needs the frame kept for reading back.
    display.keepFrame = !options_.screenshot.empty();
    if (!loop_->openDisplay(display)) {
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(loop_->window(), &w, &h);
    if (options_.size && std::make_pair(w, h) != wanted) {
        std::printf("window: %dx%d does not fit the screen; opened at %dx%d\n", wanted.first, wanted.second,
                    w, h);
    }
    setWindowIcon();
    // Controllers plugged in now and later arrive as device events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "coincascade: no game controllers (%s)\n", SDL_GetError());
    }
    return true;
}

namespace {

bool writeBytes(const fs::path& path, const std::optional<std::vector<std::uint8_t>>& bytes) {
    std::error_code error;
    fs::remove(path, error);
    if (!bytes) {
        return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(out.flush());
}

} // namespace

// A recording keeps the store's files as they were before the game opened them; a replay puts
// them back (the shared-memory index is rebuilt by SQLite).
bool DesktopPlayer::setUpStore(const std::string& path) {
    if (recording_) {
        recording_->store = engine::Resources::readPath(path);
        recording_->storeWal = engine::Resources::readPath(path + "-wal");
    }
    if (replay_) {
        std::error_code error;
        fs::remove(path + "-shm", error);
        if (!writeBytes(path, replay_->store) || !writeBytes(path + "-wal", replay_->storeWal)) {
            std::fprintf(stderr, "coincascade: cannot write the recorded settings store to %s\n",
                         path.c_str());
            return false;
        }
    }
    RunLoop::openStore(path);
    return true;
}

// One player to a data folder: a second would keep its own idea of the purse, and the last to
// write would win. The second is refused before it reads anything there; a window says why on a
// screen of its own until it is closed (the game is never launched).
bool DesktopPlayer::lockDataFolder(const std::string& dataDir) {
    std::string error;
    switch (lock_.take(dataDir, error)) {
    case DataFolderLock::Outcome::Held:
        return true;
    case DataFolderLock::Outcome::Unlockable:
        if (!error.empty()) {
            std::fprintf(stderr, "coincascade: %s (a second player on this folder is not kept off)\n",
                         error.c_str());
        }
        return true;
    case DataFolderLock::Outcome::Taken:
        break;
    }
    std::fprintf(stderr,
                 "coincascade: another coincascade is playing on the data folder %s; close it first "
                 "(or give this one another --data-dir)\n",
                 dataDir.c_str());
    if (loop_->window() == nullptr) {
        return false;
    }
    lockedOut_ = true;
    const bool ja = engine::Device::language() == "ja";
    engine::View::shared().setDesignResolution(kDesignWidth, kDesignWidth);
    loop_->refit();
    engine::Director& director = engine::Director::instance();
    director.setRenderer(loop_->renderer());
    director.runWithScene(DataErrorScreen::notice(
        ja ? "このセーブデータは\nほかのウィンドウで\n遊ばれています。\nそちらを閉じてください。"
           : "This saved game is open\nin another window.\nPlease close that one first.",
        dataDir));
    RunLoop::Hooks& hooks = loop_->hooks();
    // Nothing reaches a game that is not there; the back key closes the notice, as the window does.
    hooks.event = [this](const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            loop_->quit();
        }
        return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    };
    hooks.input = [](const RunLoop::Input&) { return true; };
    hooks.finished = [this] {
        return stopSignal != 0 || (options_.frames && loop_->frames() >= *options_.frames);
    };
    return true;
}

bool DesktopPlayer::start() {
    if (!options_.record.empty()) {
        recording_.emplace();
        recording_->args = options_.args;
    }
    if (!setUpResources()) {
        return false;
    }
    catchStopSignals();
    // The startup screen's picture decodes on a worker while the display and the store start;
    // a headless run starts it from `setUpWindow`.
    if (!options_.headless) {
        prefetchFirstPicture();
    }
    if (!options_.platform.empty()) {
        engine::Device::setPlatform(options_.platform);
    }
    if (!options_.language.empty()) {
        engine::Device::setLanguage(options_.language);
    }
    // The display first: a player that cannot show anything leaves no data folder behind.
    if (!setUpWindow()) {
        return false;
    }
    // A headless run is a test or a screenshot: unless told otherwise it leaves the player's real
    // save alone and keeps its store in a folder of its own, removed at the end.
    fs::path dataDir = options_.dataDir;
    if (dataDir.empty() && (options_.headless || replay_)) {
        std::string pattern = (fs::temp_directory_path() / "coincascade-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "coincascade: cannot make a temporary data folder in %s\n",
                         fs::temp_directory_path().c_str());
            return false;
        }
        temporaryDataDir_ = pattern;
        dataDir = pattern;
    } else if (dataDir.empty()) {
        dataDir = defaultDataDir();
    }
    std::error_code error;
    fs::create_directories(dataDir, error);
    if (error) {
        std::fprintf(stderr, "coincascade: cannot make the data folder %s: %s\n", dataDir.c_str(),
                     error.message().c_str());
        return false;
    }
    if (!lockDataFolder(dataDir.string())) {
        return false;
    }
    if (lockedOut_) {
        return true;
    }
    storePath_ = (dataDir / "settings.db").string();
    if (!setUpStore(storePath_)) {
        return false;
    }
    if (!options_.record.empty()) {
        // A recording runs on a known seed and a set clock, so that its replay draws the same.
        if (!options_.seed) {
            options_.seed = std::random_device{}();
        }
        if (!options_.time) {
            options_.time = engine::Clock::now();
        }
        recording_->seed = *options_.seed;
        recording_->time = *options_.time;
        // Written as the run goes: a player killed mid-run leaves a recording up to its last step.
        std::string error;
        if (!recorder_.open(options_.record, *recording_, error)) {
            std::fprintf(stderr, "coincascade: %s\n", error.c_str());
            return false;
        }
    }
    if (options_.seed) {
        engine::Random::seed(*options_.seed);
    }
    if (options_.time) {
        engine::Clock::set(*options_.time);
    }

    host_ = std::make_unique<DesktopHost>(hostConfig(options_), opener_);
    Host::setCurrent(host_.get());

    RunLoop::openAudio(options_.headless ? "dummy" : "");
    overlay_ = std::make_unique<DesktopOverlay>(*host_, loop_->renderer());
    loop_->setDrawer(overlay_.get());
    setUpHooks();
    launch();
    if (findBot(options_.bot) != nullptr) {
        // Seeded apart from the game: the same seed plays the same round.
        bot_ = makeBot(options_.bot, options_.seed.value_or(0));
    }
    return true;
}

void DesktopPlayer::prefetchFirstPicture() const {
    if (directScene().empty()) {
        DefaultLayer::prefetchPicture();
    }
}

std::string DesktopPlayer::directScene() const {
    const PlayerOptions& o = options_;
    // A mode or items alone open the puzzle board; a menu mode alone the menu.
    if (o.scene.empty() && (o.mode || !o.items.empty())) {
        return "puzzle";
    }
    if (o.scene.empty() && o.menuMode) {
        return "menu";
    }
    return o.scene;
}

void DesktopPlayer::launch() {
    // The app's own launch decides the first screen unless the command line opens one directly.
    const PlayerOptions& o = options_;
    const std::string scene = directScene();
    if (!scene.empty()) {
        SceneArgs args;
        args.mode = o.mode.value_or(0);
        args.items = o.items;
        args.score = o.score;
        args.coins = o.coins;
        args.maxCombo = o.maxCombo;
        args.menuMode = o.menuMode.value_or(menu_mode::kMain);
        args.stage = o.stage;
        AppDelegate::setFirstScene([scene, args] { return makeCatalogueScene(scene, args); });
        // The app's own launch loads these on its startup screen; a screen opened directly finds
        // them loaded, as it would after the startup.
        for (const char* sheet : kSharedSheets) {
            if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
                std::fprintf(stderr, "coincascade: sprite sheet %s missing from the game data\n", sheet);
            }
        }
    }
    loop_->launch();
    checkScreens();
}

// A screen that could not be built from the game data ends a headless run with status 1; a
// window shows what is wrong (naming the files) until it is closed, and the run then ends with 1.
void DesktopPlayer::traceFrame() const {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (options_.trace && loop_->frames() % *options_.trace == 0 && scene != nullptr) {
        std::printf("trace: frame %d scene %016llx\n", loop_->frames(),
                    static_cast<unsigned long long>(engine::sceneStateHash(*scene)));
    }
}

void DesktopPlayer::checkScreens() {
    engine::Director& director = engine::Director::instance();
    if (director.failedScenes() == failedScenesSeen_) {
        return;
    }
    failedScenesSeen_ = director.failedScenes();
    if (dataError_) {
        loop_->quit(); // not even the error screen could be shown
        return;
    }
    dataError_ = true;
    std::fprintf(stderr, "coincascade: a screen cannot be built from the game data (%s)\n",
                 DataErrorScreen::faultyFiles().c_str());
    if (!options_.headless) {
        director.replaceScene(DataErrorScreen::scene());
        failedScenesSeen_ = director.failedScenes();
    }
}

int DesktopPlayer::run() {
    if (lockedOut_) {
        loop_->run();
        if (!options_.screenshot.empty()) {
            loop_->renderer()->savePng(options_.screenshot);
        }
        return 1;
    }
    if (options_.headless) {
        // A headless run takes its frames (or its recording's steps) from here on.
        const int until =
            loop_->steps() +
            (stepLimit() >= 0 ? stepLimit() : options_.frames.value_or(PlayerOptions::kHeadlessFrames));
        loop_->hooks().finished = [this, until] {
            return stopSignal != 0 || dataError_ || host_->exitRequested() || loop_->steps() >= until;
        };
    }
    const int status = loop_->run();
    // Stopped by a signal, the run ends as if its last frame had been asked for (the store is
    // closed as at any end), and the status says it was stopped.
    const int signal = stopSignal;
    if (signal != 0) {
        std::fprintf(stderr, "coincascade: stopped by %s after %d frames\n",
                     signal == SIGINT ? "SIGINT" : "SIGTERM", loop_->frames());
    }
    const bool finished = finish();
    if (signal != 0) {
        return 128 + signal;
    }
    return finished && !dataError_ ? status : 1;
}

void DesktopPlayer::step(float dt) {
    loop_->step(dt);
}

int DesktopPlayer::runDueSteps(double now) {
    return loop_->runDueSteps(now);
}

void DesktopPlayer::handle(const SDL_Event& event) {
    loop_->handle(event);
}

// The player's part of each step is put around the loop's own.
void DesktopPlayer::setUpHooks() {
    RunLoop::Hooks& hooks = loop_->hooks();
    hooks.event = [this](const SDL_Event& event) { return takeEvent(event); };
    // Every live input goes through apply, so a recording holds exactly what reached the game and
    // a replay hands it back at the same step; a replay plays only its recording.
    hooks.input = [this](const RunLoop::Input& input) {
        if (replay_) {
            return true;
        }
        const engine::View& view = engine::View::shared();
        switch (input.kind) {
        case RunLoop::Input::Kind::Press:
        case RunLoop::Input::Kind::Move:
        case RunLoop::Input::Kind::Release:
            // The recording's finger is touch 0: the mouse, or the first finger on a touch screen.
            if (input.touch == 0) {
                const PlayerInput::Kind kind =
                    input.kind == RunLoop::Input::Kind::Press  ? PlayerInput::Kind::Press
                    : input.kind == RunLoop::Input::Kind::Move ? PlayerInput::Kind::Move
                                                               : PlayerInput::Kind::Release;
                apply({kind, true, view.pixelToDesign(input.pixels)});
            }
            break;
        case RunLoop::Input::Kind::Back:
            apply({PlayerInput::Kind::Back, input.down});
            break;
        case RunLoop::Input::Kind::Background:
            apply({PlayerInput::Kind::Background, input.down});
            break;
        }
        return true;
    };
    hooks.claimPress = [this](int touch, engine::Vec2 pixels) {
        return touch == 0 && host_->click(engine::View::shared().pixelToDesign(pixels));
    };
    hooks.beforeStep = [this] {
        replayInputs(loop_->steps());
        scriptedInput(loop_->steps());
        host_->beginFrame();
    };
    hooks.accelerometer = [this] { return tilt(); };
    hooks.beforeFrame = [this] {
        if (bot_) {
            bot_->beforeFrame();
        }
    };
    hooks.afterFrame = [this] {
        roundWatch_.observe();
        stageWatch_.observe();
        checkScreens();
        traceFrame();
    };
    hooks.afterStep = [this](float dt) {
        host_->update(dt);
        if (recording_) {
            recorder_.setSteps(loop_->steps());
        }
    };
    hooks.finished = [this] { return done(); };
}

// A replay ends on the step its recording ended on, or sooner at the user's --frames.
int DesktopPlayer::stepLimit() const {
    if (!replay_) {
        return -1;
    }
    return options_.frames ? std::min(replay_->steps, *options_.frames) : replay_->steps;
}

bool DesktopPlayer::done() const {
    return stopSignal != 0 || (dataError_ && options_.headless) || host_->exitRequested() ||
           (stepLimit() >= 0 ? loop_->steps() >= stepLimit()
                             : options_.frames && loop_->frames() >= *options_.frames);
}

void DesktopPlayer::scriptedInput(int frame) {
    const engine::View& view = engine::View::shared();
    for (const ScriptedInput& input : options_.inputs) {
        const int k = frame - input.frame;
        switch (input.kind) {
        case ScriptedInput::Kind::Tap:
            if (k == 0) {
                pressAt(view.designToPixel(input.from));
            } else if (k == 1) {
                releaseAt(view.designToPixel(input.from));
            }
            break;
        case ScriptedInput::Kind::Swipe:
            if (k == 0) {
                pressAt(view.designToPixel(input.from));
            } else if (k > 0 && k <= kSwipeFrames) {
                const float share = static_cast<float>(k) / kSwipeFrames;
                const engine::Vec2 at = input.from + (input.to - input.from) * share;
                moveTo(view.designToPixel(at));
                if (k == kSwipeFrames) {
                    releaseAt(view.designToPixel(input.to));
                }
            }
            break;
        case ScriptedInput::Kind::Back:
            if (k == 0) {
                backKey(true);
                backKey(false);
            }
            break;
        case ScriptedInput::Kind::Ad:
            if (k == 0) {
                askForAd(input.ad);
            }
            break;
        case ScriptedInput::Kind::Resize:
            if (k == 0) {
                loop_->resizeFrame(input.size.first, input.size.second);
            }
            break;
        }
    }
}

// Through the game's own bridge calls, so the placeholders show exactly as the game's requests do.
void DesktopPlayer::askForAd(const std::string& kind) {
    if (kind == "banner") {
        AdControl::showFooterAd();
    } else if (kind == "rectangle") {
        AdControl::showRectangleAd();
    } else if (kind == "interstitial") {
        AdControl::showInterstitialAd();
    } else if (kind == "video") {
        AdControl::showRewardAd();
    } else if (kind == "leaderboard") {
        AppPlatform::showLeaderBoard();
    }
}

// Scripted and recorded touches are touch 0, as the mouse is; the loop hands a press on a
// placeholder to the host.
void DesktopPlayer::pressAt(engine::Vec2 pixels) {
    loop_->apply({RunLoop::Input::Kind::Press, 0, pixels});
}

void DesktopPlayer::moveTo(engine::Vec2 pixels) {
    loop_->apply({RunLoop::Input::Kind::Move, 0, pixels});
}

void DesktopPlayer::releaseAt(engine::Vec2 pixels) {
    loop_->apply({RunLoop::Input::Kind::Release, 0, pixels});
}

// The desktop's own events; the loop has the rest (the mouse, the window, quitting). True when
// the player has taken the event.
bool DesktopPlayer::takeEvent(const SDL_Event& event) {
    const engine::View& view = engine::View::shared();
    // A replay plays only its recording: the window still closes, resizes and goes fullscreen.
    const bool live = !replay_;
    switch (event.type) {
    case SDL_MOUSEWHEEL: {
        // The wheel scrolls what is under the pointer (the menu's list); a "natural" scrolling
        // setting reports the turn flipped.
        const float notches =
            event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        if (live && notches != 0.0f) {
            const engine::Vec2 at{static_cast<float>(event.wheel.mouseX),
                                  static_cast<float>(event.wheel.mouseY)};
            PlayerInput wheel{PlayerInput::Kind::Wheel, true, view.pixelToDesign(at)};
            wheel.notches = notches;
            apply(wheel);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode key = event.key.keysym.sym;
        const bool first = event.key.repeat == 0;
        if (key == SDLK_AC_BACK) {
            return false; // the phone's back key, the loop's
        }
        if (key == SDLK_F11) {
            if (down && first) {
                toggleFullscreen();
            }
        } else if (!live) {
            return true;
        } else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE) {
            if (first) {
                loop_->input({RunLoop::Input::Kind::Back, 0, {}, down});
            }
        } else if (key == SDLK_LEFT) {
            left_ = down;
        } else if (key == SDLK_RIGHT) {
            right_ = down;
        } else if (first && (key == SDLK_SPACE || key == SDLK_p)) {
            apply({key == SDLK_SPACE ? PlayerInput::Kind::Jump : PlayerInput::Kind::Pause, down});
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        // A desktop's window going down or away is the app going to the background; the loop
        // then has the event too, to draw the window again when it is back.
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            loop_->input({RunLoop::Input::Kind::Background, 0, {}, true});
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            loop_->input({RunLoop::Input::Kind::Background, 0, {}, false});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The screen on view is laid out again for the new size: a replay resizes at the same
            // step (the loop has the event to refit the view).
            if (live && recording_) {
                PlayerInput resized{PlayerInput::Kind::Resize};
                resized.width = event.window.data1;
                resized.height = event.window.data2;
                recorder_.add(loop_->steps(), resized);
            }
            break;
        default:
            break;
        }
        return false;
    default: {
        std::vector<PlayerButtonEvent> buttons;
        if (!pads_.handle(event, buttons)) {
            return false;
        }
        if (live) {
            for (const PlayerButtonEvent& b : buttons) {
                if (b.button == PlayerButton::Back) {
                    loop_->input({RunLoop::Input::Kind::Back, 0, {}, b.down});
                } else {
                    apply(
                        {b.button == PlayerButton::Jump ? PlayerInput::Kind::Jump : PlayerInput::Kind::Pause,
                         b.down});
                }
            }
        }
        return true;
    }
    }
}

// Every live input goes through here, so a recording holds exactly what reached the game, and a
// replay hands it back at the same step.
void DesktopPlayer::apply(const PlayerInput& input) {
    if (recording_) {
        recorder_.add(loop_->steps(), input);
    }
    const engine::View& view = engine::View::shared();
    switch (input.kind) {
    case PlayerInput::Kind::Press:
        pressAt(view.designToPixel(input.at));
        break;
    case PlayerInput::Kind::Move:
        moveTo(view.designToPixel(input.at));
        break;
    case PlayerInput::Kind::Release:
        releaseAt(view.designToPixel(input.at));
        break;
    case PlayerInput::Kind::Back:
        backKey(input.down);
        break;
    case PlayerInput::Kind::Jump:
    case PlayerInput::Kind::Pause:
        pressButton(input.kind == PlayerInput::Kind::Jump ? PlayerButton::Jump : PlayerButton::Pause,
                    input.down);
        break;
    case PlayerInput::Kind::Background:
        loop_->apply({RunLoop::Input::Kind::Background, 0, {}, input.down});
        break;
    case PlayerInput::Kind::Tilt:
        replayTilt_ = input.tilt;
        break;
    case PlayerInput::Kind::Wheel:
        engine::Director::instance().events().scroll(view.designToPixel(input.at), input.notches);
        break;
    case PlayerInput::Kind::Resize:
        loop_->resizeFrame(input.width, input.height);
        break;
    }
}

void DesktopPlayer::replayInputs(int step) {
    if (!replay_) {
        return;
    }
    const auto& inputs = replay_->inputs;
    while (nextReplayInput_ < inputs.size() && inputs[nextReplayInput_].first <= step) {
        apply(inputs[nextReplayInput_].second);
        ++nextReplayInput_;
    }
}

// The jump zone and the pause corner are pressed where a finger would: the jump zone is the
// control strip's right third (0 < y < 200, x > 2w/3) and the pause corner the square 0 < x < 100
// at the top left, in design points.
void DesktopPlayer::pressButton(PlayerButton button, bool down) {
    const engine::Size design = engine::View::shared().designSize();
    const engine::Vec2 at = button == PlayerButton::Jump ? engine::Vec2{design.width * 5.0f / 6.0f, 100.0f}
                                                         : engine::Vec2{50.0f, design.height - 50.0f};
    const engine::Vec2 pixels = engine::View::shared().designToPixel(at);
    loop_->apply({down ? RunLoop::Input::Kind::Press : RunLoop::Input::Kind::Release, kButtonTouch, pixels});
}

// On the desktop the back key closes the host's overlay first, as a phone's back button closes an
// ad or a system panel before the app hears it; and in a running round it opens the pause panel,
// as Escape does in a desktop game (a phone's back key does nothing there). Otherwise the game
// has it.
void DesktopPlayer::backKey(bool down) {
    if (down) {
        engine::Director& director = engine::Director::instance();
        Screen* screen = director.isTransitioning() ? nullptr : runningScreen();
        backTaken_ = host_->back() || (screen != nullptr && screen->pauseRound());
        if (backTaken_) {
            return;
        }
    } else if (backTaken_) {
        backTaken_ = false;
        return;
    }
    loop_->apply({RunLoop::Input::Kind::Back, 0, {}, down});
}

void DesktopPlayer::toggleFullscreen() {
    SDL_Window* window = loop_->window();
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "coincascade: cannot switch fullscreen: %s\n", SDL_GetError());
    }
    loop_->refit();
}

// The game's own icon from the game data.
void DesktopPlayer::setWindowIcon() {
    const std::optional<std::vector<std::uint8_t>> bytes = engine::Resources::readBytes(kIconName);
    SDL_Surface* icon =
        bytes ? IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1) : nullptr;
    if (icon == nullptr) {
        std::fprintf(stderr, "coincascade: no window icon (%s from the game data)\n", kIconName);
        return;
    }
    SDL_SetWindowIcon(loop_->window(), icon);
    SDL_FreeSurface(icon);
}

// The phone lies flat (z = -1 g) and the arrow keys tip it to the left or right by a whole g.
engine::Acceleration DesktopPlayer::tilt() {
    engine::Acceleration reading;
    reading.x = replay_ ? replayTilt_
                        : std::clamp((right_ ? 1.0 : 0.0) - (left_ ? 1.0 : 0.0) + pads_.tilt(), -1.0, 1.0);
    // Recorded as it changes, for the step under way.
    if (recording_ && reading.x != recordedTilt_) {
        recordedTilt_ = reading.x;
        recorder_.add(loop_->steps() - 1, PlayerInput{PlayerInput::Kind::Tilt, true, {}, reading.x});
    }
    reading.z = -1.0;
    return reading;
}

bool DesktopPlayer::finish() {
    bool ok = true;
    if (!options_.screenshot.empty()) {
        ok = loop_->renderer()->savePng(options_.screenshot);
    }
    const int steps = loop_->steps();
    if (recording_) {
        recorder_.setSteps(steps);
        std::string error;
        if (recorder_.finish(error)) {
            std::printf("record: %d steps and %zu inputs in %s\n", recorder_.steps(), recorder_.inputs(),
                        options_.record.c_str());
        } else {
            std::fprintf(stderr, "coincascade: %s\n", error.c_str());
            ok = false;
        }
    }
    printSummary();
    return ok;
}

void DesktopPlayer::printSummary() const {
    engine::Scene* scene = engine::Director::instance().runningScene();
    std::string screen = "(none)";
    if (scene != nullptr && !scene->children().empty()) {
        screen = scene->children().front()->getName();
        if (screen.empty()) {
            screen = "(unnamed)";
        }
    }
    std::printf("summary: %d frames (%.3f s), screen %s, frame %.0fx%.0f px, design %.0fx%.0f points\n",
                loop_->frames(), loop_->seconds(), screen.c_str(), engine::View::shared().frameSize().width,
                engine::View::shared().frameSize().height, engine::View::shared().designSize().width,
                engine::View::shared().designSize().height);
    if (const engine::SdlRenderer* renderer = loop_->renderer()) {
        std::printf("summary: %zu frames drawn, %zu unchanged and not drawn again\n", renderer->framesDrawn(),
                    renderer->framesSkipped());
        const engine::SdlRenderer::Overdraw overdraw = renderer->lastOverdraw();
        std::printf("summary: overdraw %.2f (the last drawn frame's quads over its pixels; %.2f asked before "
                    "hidden quads were left out); %zu frames drawn only where they changed\n",
                    overdraw.drawn, overdraw.asked, renderer->framesDrawnInPart());
        if (!renderer->isHeadless()) {
            std::printf("summary: %zu frames presented, %zu drawn as the window already showed them and "
                        "not presented\n",
                        renderer->framesPresented(), renderer->framesDrawnAsShown());
        }
    }
    std::printf("summary: banner %s, rectangle %s, %zu reminder(s) pending\n",
                host_->isBannerShown() ? "shown" : "hidden", host_->isRectangleShown() ? "shown" : "hidden",
                host_->reminders().size());
    for (const DesktopHost::Reminder& r : host_->reminders()) {
        std::printf("summary: reminder %d in %.0f s: %s\n", r.id, static_cast<double>(r.delaySeconds),
                    r.text.c_str());
    }
    if (stageWatch_.seen()) {
        std::printf("%s\n", stageWatch_.summaryLine().c_str());
    }
    for (const std::string& line : host_->leaderboardLines()) {
        std::printf("summary: leaderboard %s\n", line.c_str());
    }
    if (roundWatch_.seen()) {
        std::printf("%s\n", roundWatch_.summaryLine().c_str());
    }
    if (options_.trace) {
        for (const auto& [key, value] : engine::SettingsStore::shared().values()) {
            std::printf("trace: store %s=%s\n", key.c_str(), value.c_str());
        }
    }
    // A store that cannot write its file keeps the settings in memory (and says why on stderr).
    const bool saving = engine::SettingsStore::shared().status() == engine::SettingsStore::Status::Ok;
    const std::string settings = !saving                     ? "in memory only (not saved)"
                                 : temporaryDataDir_.empty() ? storePath_
                                                             : storePath_ + " (temporary, removed at exit)";
    std::printf("summary: game data %s\n", dataFolder_.c_str());
    std::printf("summary: settings %s%s%s\n", settings.c_str(),
                options_.screenshot.empty() ? "" : ", screenshot ", options_.screenshot.c_str());
    std::fflush(stdout);
}
