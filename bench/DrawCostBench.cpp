// What drawing a frame costs the whole process, on the GL driver (Mesa's software rasteriser
// here, which runs threads of its own) and on SDL's software renderer.
//
// Each benchmark steps the director once per iteration (visit, draw list, renderer) and reports:
//   cpu_ms   process CPU time per frame, every thread counted (getrusage), the honest figure;
//   wall_ms  wall time per frame on the calling thread;
//   budget   wall_ms as a share of the 16.67 ms frame of a 60 Hz display;
//   cores    cpu_ms / wall_ms, how many cores the drawing keeps busy;
//   drawn    the share of frames the renderer really drew (the rest were unchanged and skipped);
//   overdraw the last drawn frame's quads' pixels over the frame's pixels.
//
// Screens: the board at rest (the puzzle board under its how-to-play panel, nothing moving), a
// busy board (every tile and the ring moving every frame), a menu-like screen (a header,
// rows of framed buttons with labels, a scroll bar), all on the game's own pictures, and the
// game's main menu itself (its pointing arrow moving).
// Variants: /0 the way frames were drawn before (every quad as triangles, a window's frame drawn
// into a texture and copied to the window, every frame drawn), /1 the cheapest path per quad and
// backend, straight into the window, every frame drawn, /2 the same skipping frames whose draw
// list did not change, /3 as /1 but drawing the quads hidden under opaque ones too, /4 as /2
// drawing again only the part whose quads changed (a window's frame then drawn into a texture
// and copied to the window, which keeps the rest of the picture).
// Headless by default; with DISPLAY set (e.g. under xvfb-run) the Window variants draw into a
// real 540 x 960 window with vsync off, straight into the window as the player does.
#include "app/GameNavigation.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "puzzle/GameLayer.h"
#include "screens/MenuLayer.h"
#include "services/Helper.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFrameW = 540;
constexpr int kFrameH = 960;
// Every case plays the same 20 s of its screen's time: run for as long as a fast case would in a
// fixed time, a round would end and a new player's menu would fall asleep behind a full-screen
// panel, which costs next to nothing to draw.
constexpr benchmark::IterationCount kFrames = 1200;

double processCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

bool prepareEngine() {
    static bool ready = [] {
        installGameNavigation();
        const char* folder = std::getenv("GAME_RESOURCES");
        Resources::addSearchPath(folder != nullptr ? folder : GAME_BENCH_RESOURCES);
        const std::filesystem::path store = std::filesystem::temp_directory_path() /
                                            ("draw-cost-bench-" + std::to_string(::getpid()) + ".db");
        SettingsStore::openShared(store.string());
        for (const char* sheet : {"tiles.plist", "chara_running.plist", "chara_running_red.plist"}) {
            if (!SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
                return false;
            }
        }
        return true;
    }();
    return ready;
}

// The design height the launch picks for a 540 x 960 frame (ratio 1.78: 1136).
void setView() {
    View::shared().setFrameSize({static_cast<float>(kFrameW), static_cast<float>(kFrameH)});
    View::shared().setDesignResolution(640.0f, 1136.0f);
}

Ref<Scene> boardAtRest() {
    Random::seed(7);
    return GameLayer::sceneWithInt(0, {});
}

// The board with its panel closed and every tile and the ring moving a little every frame, as
// while columns fall and rows are pushed.
Ref<Scene> busyBoard(std::function<void()>& everyFrame) {
    Random::seed(7);
    Ref<Scene> scene = GameLayer::sceneWithInt(2, {0, 1, 2});
    auto* board = dynamic_cast<GameLayer*>(scene->children().front().get());
    if (board == nullptr) {
        return nullptr;
    }
    board->howtoplay_ok();
    auto frame = std::make_shared<int>(0);
    everyFrame = [board, frame] {
        ++*frame;
        for (auto& [key, tile] : board->tiles) {
            const Vec2 home = board->cellPosition(key % 10, key / 10);
            const float phase = static_cast<float>(*frame + key) * 0.15f;
            tile->setPosition(home.x + GameLayer::tileW * 0.5f,
                              home.y + GameLayer::tileH * 0.5f + 6.0f * std::sin(phase));
        }
    };
    return scene;
}

// A header, a footer, eight framed rows of a button and two labels each, and a scroll bar.
Ref<Scene> menuLike() {
    Ref<Scene> scene = Scene::create();
    Ref<Layer> layer = Layer::create();
    scene->addChild(layer);
    layer->addChild(ColorLayer::create({250, 245, 230, 255}, 640.0f, 1136.0f));
    Ref<Menu> menu = Menu::create();
    for (int row = 0; row < 8; ++row) {
        const float y = 960.0f - row * 120.0f;
        Ref<Sprite> frame = Sprite::create("app_frame.png");
        frame->setPosition(320.0f, y);
        layer->addChild(frame);
        Ref<ImageButton> button = ImageButton::create("basic_btn2.png", "basic_btn2.png");
        button->setPosition(470.0f, y);
        menu->addChild(button);
        Ref<Label> title = Label::create("Row " + std::to_string(row + 1), Helper::getFontToUse(), 34.0f);
        title->setColor({40, 40, 40});
        title->setPosition(200.0f, y + 14.0f);
        layer->addChild(title);
        Ref<Label> detail = Label::create("A line of detail text", Helper::getFontToUse(), 22.0f);
        detail->setColor({90, 90, 90});
        detail->setPosition(200.0f, y - 24.0f);
        layer->addChild(detail);
    }
    menu->setPosition(0.0f, 0.0f);
    layer->addChild(menu);
    Ref<Sprite> header = Sprite::create("menu_header.png");
    header->setPosition(320.0f, 1136.0f - 60.0f);
    layer->addChild(header);
    layer->addChild(ColorLayer::create({60, 60, 70, 255}, 640.0f, 110.0f));
    Ref<ColorLayer> bar = ColorLayer::create({0, 0, 0, 80}, 10.0f, 700.0f);
    bar->setPosition(622.0f, 200.0f);
    layer->addChild(bar);
    return scene;
}

// The main menu as a new player sees it (a fresh store: its arrow points at the first game).
Ref<Scene> mainMenu() {
    const std::filesystem::path store = std::filesystem::temp_directory_path() /
                                        ("draw-cost-bench-menu-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(store);
    SettingsStore::openShared(store.string());
    Random::seed(7);
    return MenuLayer::sceneWithInt(menu_mode::kMain, 0, 0, 0, 0);
}

enum class ScreenKind { BoardAtRest, BusyBoard, MenuLike, MainMenu };

// One output, headless or a window, with the screen running on the director.
struct Stage {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::function<void()> everyFrame;

    Stage(ScreenKind kind, const char* driver, bool windowed, int variant) {
        setView();
        if (windowed) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
            SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                return;
            }
            window = SDL_CreateWindow("draw cost", 0, 0, kFrameW, kFrameH, SDL_WINDOW_SHOWN);
            if (window != nullptr) {
                renderer = SdlRenderer::createForWindow(window);
            }
        } else {
            renderer = SdlRenderer::createHeadless({static_cast<float>(kFrameW), static_cast<float>(kFrameH)},
                                                   driver);
        }
        if (!renderer) {
            return;
        }
        renderer->setQuadPath(variant == 0 ? SdlRenderer::QuadPath::Geometry
                                           : SdlRenderer::QuadPath::Automatic);
        renderer->setKeepFrame(variant == 0 || variant == 4);
        renderer->setSkipUnchanged(variant == 2 || variant == 4);
        renderer->setRedrawChanges(variant == 4);
        renderer->setLeaveOutHidden(variant != 0 && variant != 3);
        // Before the screen is made: a reset drops the schedules a screen sets up as it is made.
        Director::instance().reset();
        Ref<Scene> scene;
        switch (kind) {
        case ScreenKind::BoardAtRest:
            scene = boardAtRest();
            break;
        case ScreenKind::BusyBoard:
            scene = busyBoard(everyFrame);
            break;
        case ScreenKind::MenuLike:
            scene = menuLike();
            break;
        case ScreenKind::MainMenu:
            scene = mainMenu();
            break;
        }
        Director::instance().setRenderer(renderer.get());
        Director::instance().runWithScene(scene);
        for (int i = 0; i < 3; ++i) { // uploads textures, compiles shaders
            frame();
        }
    }
    ~Stage() {
        Director::instance().reset();
        Director::instance().setRenderer(nullptr);
        renderer.reset();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    void frame() {
        if (everyFrame) {
            everyFrame();
        }
        Director::instance().step(kFrameSeconds);
    }
};

void drawCost(benchmark::State& state, ScreenKind kind, const char* driver, bool windowed) {
    if (!prepareEngine()) {
        state.SkipWithError("game data missing");
        return;
    }
    if (windowed && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display (run under xvfb-run for the window figures)");
        return;
    }
    Stage stage(kind, driver, windowed, static_cast<int>(state.range(0)));
    if (!stage.renderer) {
        state.SkipWithError("no renderer of this driver here");
        return;
    }
    const std::size_t drawnBefore = stage.renderer->framesDrawn();
    const double cpu0 = processCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        stage.frame();
        ++frames;
    }
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count() /
        static_cast<double>(frames);
    const double cpuMs = (processCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(frames);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["wall_ms"] = wallMs;
    state.counters["budget"] = wallMs / kFrameBudgetMs;
    state.counters["cores"] = cpuMs / wallMs;
    state.counters["drawn"] =
        static_cast<double>(stage.renderer->framesDrawn() - drawnBefore) / static_cast<double>(frames);
    state.counters["overdraw"] = stage.renderer->lastOverdraw().drawn;
    state.SetLabel(stage.renderer->driverName() + (windowed ? " window" : " headless"));
}

void registerAll() {
    struct Screen {
        const char* name;
        ScreenKind kind;
    };
    const Screen screens[] = {{"BoardAtRest", ScreenKind::BoardAtRest},
                              {"BusyBoard", ScreenKind::BusyBoard},
                              {"MenuLike", ScreenKind::MenuLike},
                              {"MainMenu", ScreenKind::MainMenu}};
    for (bool windowed : {false, true}) {
        for (const char* driver : {"opengl", "software"}) {
            for (const Screen& screen : screens) {
                const std::string name =
                    std::string(windowed ? "Window" : "Headless") + "/" + driver + "/" + screen.name;
                benchmark::RegisterBenchmark(name.c_str(),
                                             [kind = screen.kind, driver, windowed](benchmark::State& state) {
                                                 drawCost(state, kind, driver, windowed);
                                             })
                    ->DenseRange(0, 4)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(kFrames)
                    ->UseRealTime();
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
