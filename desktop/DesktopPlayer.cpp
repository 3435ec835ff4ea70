#include "desktop/DesktopPlayer.h"

#include "desktop/DataErrorScreen.h"

#include "GameSettings.h"
#include "action/CoinGetLayer.h"
#include "app/AppDelegate.h"
#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "app/bridge/Host.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/DriverAllocations.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "puzzle/BotCatalogue.h"
#include "screens/DefaultLayer.h"
#include "screens/SceneCatalogue.h"

#include <SDL_image.h>

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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

constexpr float kHeadlessDt = 1.0f / 60.0f;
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

// The asked size (or the phone shape), made smaller with its shape kept until it fits nine tenths
// of the screen's usable area.
std::pair<int, int> fittedWindowSize(std::pair<int, int> asked) {
    SDL_Rect usable{};
    auto [width, height] = asked;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double scale = std::min({1.0, usable.w * 0.9 / width, usable.h * 0.9 / height});
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    return {width, height};
}

// The touch the keyboard and the game controllers press with; the mouse is touch 0.
constexpr int kButtonTouch = 1;

} // namespace

DesktopPlayer::DesktopPlayer(PlayerOptions options) : options_(std::move(options)) {}

DesktopPlayer::DesktopPlayer(PlayerOptions options, Recording replay)
    : options_(std::move(options)), replay_(std::move(replay)) {
    options_.seed = replay_->seed;
    options_.time = replay_->time;
}

DesktopPlayer::~DesktopPlayer() {
    AppDelegate::destroyInstance();
    engine::resetProcessState();
    Host::setCurrent(nullptr);
    overlay_.reset();
    renderer_.reset();
    engine::DriverAllocations paused;
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
    if (!temporaryDataDir_.empty()) {
        std::error_code error;
        fs::remove_all(temporaryDataDir_, error);
    }
}

void DesktopPlayer::setProcessDefaults() {
    // Mesa's software GL rasteriser (llvmpipe, what draws where there is no GPU) starts a thread
    // per core, and for frames of this size handing the work round costs more than it saves: on a
    // 15-core machine a round in play took 17.3 ms of CPU a frame with every thread and 10.6 ms
    // with two, at the same 60 frames/s. A value the user set is kept; GPU drivers ignore it.
    setenv("LP_NUM_THREADS", "2", 0);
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
        engine::Resources::clearSearchPaths();
        if (!engine::Resources::addSearchPath(dir.string()) || !engine::Resources::exists(kGameDataMarker)) {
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
    if (options_.headless) {
        const auto [w, h] = options_.size.value_or(std::make_pair(kDefaultWidth, kDefaultHeight));
        // The hidden window loads the display's libraries; the picture's decoding waits for
        // them, as a busy thread beside their loading slows it down by a third (measured here
        // with a thread that only counted), and runs beside the making of the renderer instead.
        renderer_ = engine::SdlRenderer::createHeadless({static_cast<float>(w), static_cast<float>(h)}, {},
                                                        [this] { prefetchFirstPicture(); });
        if (renderer_ != nullptr) {
            renderer_->setSkipUnchanged(true);
        }
        return renderer_ != nullptr;
    }
    engine::DriverAllocations paused;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "coincascade: no display (%s); try --headless\n", SDL_GetError());
        return false;
    }
    // With no X11 or Wayland display SDL falls back on a driver that shows nothing; a window
    // there is only what someone asked for by naming the driver in SDL_VIDEODRIVER.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        std::fprintf(
            stderr,
            "coincascade: no display (neither DISPLAY nor WAYLAND_DISPLAY is usable); try --headless\n");
        return false;
    }
    const std::pair<int, int> wanted = options_.size.value_or(std::make_pair(kDefaultWidth, kDefaultHeight));
    const auto [w, h] = fittedWindowSize(wanted);
    if (options_.size && std::make_pair(w, h) != wanted) {
        std::printf("window: %dx%d does not fit the screen; opened at %dx%d\n", wanted.first, wanted.second,
                    w, h);
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(GAME_VIEW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window_ == nullptr) {
        std::fprintf(stderr, "coincascade: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    setWindowIcon();
    // Controllers plugged in now and later arrive as device events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "coincascade: no game controllers (%s)\n", SDL_GetError());
    }
    renderer_ = engine::SdlRenderer::createForWindow(window_);
    if (renderer_ == nullptr) {
        return false;
    }
    // A window draws straight into itself; a screenshot needs the frame kept for reading back.
    renderer_->setKeepFrame(!options_.screenshot.empty());
    // A screen at rest is not drawn again: the pacer sleeps until the next step instead.
    renderer_->setSkipUnchanged(true);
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
    // Opened on a worker while the first screen is made and drawn: nothing reads the saved state
    // before the startup's steps begin on the next frame.
    engine::SettingsStore::openSharedSoon(path);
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
    // The startup screen's picture decodes on a worker while the display and the store start;
    // a headless run starts it from `setUpWindow`.
    if (!options_.headless) {
        prefetchFirstPicture();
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
    storePath_ = (dataDir / "settings.db").string();
    if (!setUpStore(storePath_)) {
        return false;
    }

    if (!options_.platform.empty()) {
        engine::Device::setPlatform(options_.platform);
    }
    if (!options_.language.empty()) {
        engine::Device::setLanguage(options_.language);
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
    }
    if (options_.seed) {
        engine::Random::seed(*options_.seed);
    }
    if (options_.time) {
        engine::Clock::set(*options_.time);
    }

    host_ = std::make_unique<DesktopHost>(hostConfig(options_), opener_);
    Host::setCurrent(host_.get());

    engine::AudioEngine::setShared(std::make_unique<engine::SdlAudio>(options_.headless ? "dummy" : ""));
    overlay_ = std::make_unique<DesktopOverlay>(*host_, renderer_.get());
    // A window's renderer learns its size only when it first draws: the view takes the window's
    // drawable size from SDL itself (the launch then chooses the design height from it).
    if (window_ != nullptr) {
        refit();
    } else {
        engine::View::shared().setFrameSize(renderer_->frameSize());
    }
    engine::Director::instance().setRenderer(overlay_.get());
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
        args.menuMode = o.menuMode.value_or(0);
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
    AppDelegate::nativeInit();
    AppDelegate::instance()->applicationDidFinishLaunching();
    checkScreens();
}

// A screen that could not be built from the game data ends a headless run with status 1; a
// window shows what is wrong (naming the files) until it is closed, and the run then ends with 1.
void DesktopPlayer::checkScreens() {
    engine::Director& director = engine::Director::instance();
    if (director.failedScenes() == failedScenesSeen_) {
        return;
    }
    failedScenesSeen_ = director.failedScenes();
    if (dataError_) {
        quit_ = true; // not even the error screen could be shown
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
    const int status = options_.headless ? runHeadless() : runWindow();
    return finish() && !dataError_ ? status : 1;
}

void DesktopPlayer::step(float dt) {
    replayInputs(steps_);
    scriptedInput(steps_);
    ++steps_;
    host_->beginFrame();
    engine::Director& director = engine::Director::instance();
    if (director.isAnimating()) {
        sendTilt();
        if (bot_) {
            bot_->beforeFrame();
        }
        director.step(dt);
        ++frames_;
        roundWatch_.observe();
        checkScreens();
    }
    host_->update(dt);
    seconds_ += dt;
    // A set clock moves on with the frames, a whole second at a time, as the real one would.
    if (engine::Clock::isSet()) {
        clockCarry_ += dt;
        while (clockCarry_ >= 1.0) {
            engine::Clock::advance(1);
            clockCarry_ -= 1.0;
        }
    }
}

namespace {

float frameInterval() {
    const float interval = engine::View::shared().animationInterval();
    return interval > 0.0f ? interval : kHeadlessDt;
}

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

// A replay ends on the step its recording ended on.
int DesktopPlayer::stepLimit() const {
    return replay_ ? replay_->steps : -1;
}

bool DesktopPlayer::done() const {
    return quit_ || (dataError_ && options_.headless) || host_->exitRequested() ||
           engine::Director::instance().hasEnded() ||
           (stepLimit() >= 0 ? steps_ >= stepLimit() : options_.frames && frames_ >= *options_.frames);
}

int DesktopPlayer::runHeadless() {
    engine::Director& director = engine::Director::instance();
    const int steps =
        stepLimit() >= 0 ? stepLimit() : options_.frames.value_or(PlayerOptions::kHeadlessFrames);
    for (int frame = 0; frame < steps; ++frame) {
        if (dataError_) {
            break;
        }
        step(frameInterval());
        if (host_->exitRequested() || director.hasEnded()) {
            break;
        }
    }
    return 0;
}

int DesktopPlayer::runDueSteps(double now) {
    engine::Director& director = engine::Director::instance();
    if (!pacerStarted_) {
        pacer_.start(now);
        pacerStarted_ = true;
    }
    pacer_.setInterval(frameInterval());
    const int due = pacer_.stepsDue(now);
    const auto dt = static_cast<float>(pacer_.interval());
    int run = 0;
    while (run < due && !done()) {
        // Only the last step of a catch-up is drawn: the frames before it would never be seen.
        const bool drawn = run + 1 == due;
        if (!drawn) {
            director.setRenderer(nullptr);
        }
        step(dt);
        if (!drawn) {
            director.setRenderer(overlay_.get());
        }
        ++run;
    }
    return run;
}

int DesktopPlayer::runWindow() {
    engine::Director& director = engine::Director::instance();
    while (!done()) {
        SDL_Event event;
        // In the background nothing is drawn: wait for the window to come back instead of spinning.
        if (!director.isAnimating() && SDL_WaitEventTimeout(&event, 100) != 0) {
            handle(event);
        }
        while (SDL_PollEvent(&event) != 0) {
            handle(event);
        }
        runDueSteps(secondsNow());
        // Until the next step is due, sleep, waking for input. Rounded up: with less than a
        // millisecond to go a truncated wait of 0 would poll in a tight loop until the step.
        const int waitMs = static_cast<int>(std::ceil(pacer_.secondsUntilNext(secondsNow()) * 1000.0));
        if (waitMs > 0 && director.isAnimating() && !done() && SDL_WaitEventTimeout(&event, waitMs) != 0) {
            handle(event);
        }
    }
    return 0;
}

void DesktopPlayer::scriptedInput(int frame) {
    const engine::View& view = engine::View::shared();
    engine::Events& events = engine::Director::instance().events();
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
                events.keyPressed(engine::KeyCode::Back);
                events.keyReleased(engine::KeyCode::Back);
            }
            break;
        case ScriptedInput::Kind::Ad:
            if (k == 0) {
                askForAd(input.ad);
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

// A press on a placeholder belongs to the host, and so does the rest of that touch.
void DesktopPlayer::pressAt(engine::Vec2 pixels) {
    if (touchDown_ || overlayHeld_) {
        return;
    }
    if (host_->click(engine::View::shared().pixelToDesign(pixels))) {
        overlayHeld_ = true;
        return;
    }
    touchDown_ = true;
    engine::Director::instance().events().touchBegan(0, pixels);
}

void DesktopPlayer::moveTo(engine::Vec2 pixels) {
    if (touchDown_) {
        engine::Director::instance().events().touchMoved(0, pixels);
    }
}

void DesktopPlayer::releaseAt(engine::Vec2 pixels) {
    if (touchDown_) {
        engine::Director::instance().events().touchEnded(0, pixels);
    }
    touchDown_ = false;
    overlayHeld_ = false;
}

void DesktopPlayer::handle(const SDL_Event& event) {
    const engine::View& view = engine::View::shared();
    // A replay plays only its recording: the window still closes, resizes and goes fullscreen.
    const bool live = !replay_;
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (live && event.button.button == SDL_BUTTON_LEFT) {
            const engine::Vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            apply({event.type == SDL_MOUSEBUTTONDOWN ? PlayerInput::Kind::Press : PlayerInput::Kind::Release,
                   true, view.pixelToDesign(at)});
        }
        break;
    case SDL_MOUSEMOTION:
        if (live && touchDown_) {
            const engine::Vec2 at{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            apply({PlayerInput::Kind::Move, true, view.pixelToDesign(at)});
        }
        break;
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
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode key = event.key.keysym.sym;
        const bool first = event.key.repeat == 0;
        if (key == SDLK_F11) {
            if (down && first) {
                toggleFullscreen();
            }
        } else if (!live) {
            break;
        } else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
            if (first) {
                apply({PlayerInput::Kind::Back, down});
            }
        } else if (key == SDLK_LEFT) {
            left_ = down;
        } else if (key == SDLK_RIGHT) {
            right_ = down;
        } else if (first && (key == SDLK_SPACE || key == SDLK_p)) {
            apply({key == SDLK_SPACE ? PlayerInput::Kind::Jump : PlayerInput::Kind::Pause, down});
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (live) {
                apply({PlayerInput::Kind::Background, true});
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (live) {
                apply({PlayerInput::Kind::Background, false});
            }
            renderer_->invalidate();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            refit();
            renderer_->invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            // The window system may have lost what the window showed: draw the next frame
            // whether or not it changed.
            renderer_->invalidate();
            break;
        default:
            break;
        }
        break;
    default: {
        std::vector<PlayerButtonEvent> buttons;
        if (pads_.handle(event, buttons) && live) {
            for (const PlayerButtonEvent& b : buttons) {
                const PlayerInput::Kind kind = b.button == PlayerButton::Jump    ? PlayerInput::Kind::Jump
                                               : b.button == PlayerButton::Pause ? PlayerInput::Kind::Pause
                                                                                 : PlayerInput::Kind::Back;
                apply({kind, b.down});
            }
        }
        break;
    }
    }
}

// Every live input goes through here, so a recording holds exactly what reached the game, and a
// replay hands it back at the same step.
void DesktopPlayer::apply(const PlayerInput& input) {
    if (recording_) {
        recording_->inputs.emplace_back(steps_, input);
    }
    const engine::View& view = engine::View::shared();
    engine::Events& events = engine::Director::instance().events();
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
        input.down ? events.keyPressed(engine::KeyCode::Back) : events.keyReleased(engine::KeyCode::Back);
        break;
    case PlayerInput::Kind::Jump:
    case PlayerInput::Kind::Pause:
        pressButton(input.kind == PlayerInput::Kind::Jump ? PlayerButton::Jump : PlayerButton::Pause,
                    input.down);
        break;
    case PlayerInput::Kind::Background:
        setBackground(input.down);
        break;
    case PlayerInput::Kind::Tilt:
        replayTilt_ = input.tilt;
        break;
    case PlayerInput::Kind::Wheel:
        events.scroll(view.designToPixel(input.at), input.notches);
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
    engine::Events& events = engine::Director::instance().events();
    const engine::Size design = engine::View::shared().designSize();
    const engine::Vec2 at = button == PlayerButton::Jump ? engine::Vec2{design.width * 5.0f / 6.0f, 100.0f}
                                                         : engine::Vec2{50.0f, design.height - 50.0f};
    const engine::Vec2 pixels = engine::View::shared().designToPixel(at);
    if (down && !buttonDown_) {
        buttonDown_ = true;
        events.touchBegan(kButtonTouch, pixels);
    } else if (!down && buttonDown_) {
        buttonDown_ = false;
        events.touchEnded(kButtonTouch, pixels);
    }
}

// The view follows the window's new size, and the design height is chosen again from its shape
// exactly as the launch chose it.
void DesktopPlayer::refit() {
    SDL_Renderer* renderer = window_ != nullptr ? SDL_GetRenderer(window_) : nullptr;
    int w = 0;
    int h = 0;
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return;
    }
    engine::View& view = engine::View::shared();
    const auto width = static_cast<float>(w);
    const auto height = static_cast<float>(h);
    view.setFrameSize({width, height});
    view.setDesignResolution(view.designSize().width, AppDelegate::designHeightFor(width, height));
}

void DesktopPlayer::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "coincascade: cannot switch fullscreen: %s\n", SDL_GetError());
    }
    refit();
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
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

// Minimising also takes the focus away, and restoring gives it back: the flag makes each move
// to the background and back one call of the app's hook.
void DesktopPlayer::setBackground(bool background) {
    if (background == background_) {
        return;
    }
    background_ = background;
    if (touchDown_) {
        engine::Director::instance().events().touchCancelled(0, {});
        touchDown_ = false;
    }
    if (buttonDown_) {
        engine::Director::instance().events().touchCancelled(kButtonTouch, {});
        buttonDown_ = false;
    }
    // Back from the background, steps fall due from now on, not for the time spent away.
    pacerStarted_ = false;
    AppDelegate* app = AppDelegate::instance();
    if (background) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
    }
}

// The phone lies flat (z = -1 g) and the arrow keys tip it to the left or right by a whole g.
void DesktopPlayer::sendTilt() {
    engine::Acceleration reading;
    reading.x = replay_ ? replayTilt_
                        : std::clamp((right_ ? 1.0 : 0.0) - (left_ ? 1.0 : 0.0) + pads_.tilt(), -1.0, 1.0);
    // Recorded as it changes, for the step under way.
    if (recording_ && reading.x != recordedTilt_) {
        recordedTilt_ = reading.x;
        recording_->inputs.emplace_back(steps_ - 1,
                                        PlayerInput{PlayerInput::Kind::Tilt, true, {}, reading.x});
    }
    reading.z = -1.0;
    reading.timestamp = seconds_;
    engine::Director::instance().events().accelerate(reading);
}

bool DesktopPlayer::finish() {
    bool ok = true;
    if (!options_.screenshot.empty()) {
        ok = renderer_->savePng(options_.screenshot);
    }
    if (recording_) {
        recording_->steps = steps_;
        std::string error;
        if (recording_->save(options_.record, error)) {
            std::printf("record: %d steps and %zu inputs in %s\n", steps_, recording_->inputs.size(),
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
                frames_, seconds_, screen.c_str(), engine::View::shared().frameSize().width,
                engine::View::shared().frameSize().height, engine::View::shared().designSize().width,
                engine::View::shared().designSize().height);
    if (renderer_ != nullptr) {
        std::printf("summary: %zu frames drawn, %zu unchanged and not drawn again\n",
                    renderer_->framesDrawn(), renderer_->framesSkipped());
        const engine::SdlRenderer::Overdraw overdraw = renderer_->lastOverdraw();
        std::printf("summary: overdraw %.2f (the last drawn frame's quads over its pixels; %.2f asked before "
                    "hidden quads were left out)\n",
                    overdraw.drawn, overdraw.asked);
    }
    std::printf("summary: banner %s, rectangle %s, %zu reminder(s) pending\n",
                host_->isBannerShown() ? "shown" : "hidden", host_->isRectangleShown() ? "shown" : "hidden",
                host_->reminders().size());
    for (const DesktopHost::Reminder& r : host_->reminders()) {
        std::printf("summary: reminder %d in %.0f s: %s\n", r.id, static_cast<double>(r.delaySeconds),
                    r.text.c_str());
    }
    if (const auto* round = scene != nullptr && !scene->children().empty()
                                ? dynamic_cast<const CoinGetLayer*>(scene->children().front().get())
                                : nullptr) {
        std::printf("summary: stage %d coins=%d timeOver=%s\n", round->stage, round->coins,
                    round->timeOver ? "yes" : "no");
    }
    for (const std::string& line : host_->leaderboardLines()) {
        std::printf("summary: leaderboard %s\n", line.c_str());
    }
    if (roundWatch_.seen()) {
        std::printf("%s\n", roundWatch_.summaryLine().c_str());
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
