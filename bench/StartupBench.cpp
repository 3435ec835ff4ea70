// How long the player takes from its start to the first drawn frame of the startup screen, and
// to the title shown whole (its fade over), against a bare SDL program that opens the same
// offscreen renderer (SDL's offscreen video driver, OpenGL over EGL on Mesa) and draws one frame.
//
// Each iteration starts afresh in this process: the player is made, started (game data, settings
// store in a new temporary folder, host, renderer, audio, launch) and stepped frame by frame as
// fast as it goes; the bare program initialises SDL video, makes the window, renderer and frame
// texture, clears and flushes one frame and reads a pixel back. Tearing down is not timed in either.
// The caches a fresh process would not have (textures, sprite frames, fonts, the text table) are
// emptied between iterations, so every iteration loads what a real start loads.
//
// Both programs run with the process settings the player's own main sets before any driver starts
// (DesktopPlayer::setProcessDefaults: two threads for Mesa's software rasteriser unless
// LP_NUM_THREADS is set already), so each is timed as a real player's process would run it and
// both alike.
//
// Beside them, two floors: the bare program going on to draw one frame of a picture the size of
// the startup picture, which no start showing that picture can beat on this renderer, and going on
// to draw the 18 frames of the fade to the title in the plainest way (one opaque picture darkened
// frame by frame), which no player can beat here while it draws every frame of that fade.
//
// The figures to read are the ratios printed at the end: each the player's median beside the bare
// program's median of the same run, in wall-clock time (the goal) and in the whole process's CPU
// time (steadier on a busy machine, where the wall clock also counts waiting for the processor and
// the disk). Below them, where the title's time goes: the player's start and each of its frames
// up to the title, beside the bare fade's own frames.
#include "bench/PlayerBenchMain.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopPlayer.h"
#include "engine/core/Director.h"
#include "engine/render/FontCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "services/LocalizedString.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
// A title that never comes would be a fault; the bench gives up after this many frames.
constexpr int kMaxFrames = 600;
// The frames of the startup's 0.3 s fade to the title at 60 frames a second.
constexpr int kFadeFrames = 18;
// The startup picture's height: as tall as the tallest screen.
constexpr int kPictureHeight = 1252;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void freshProcess() {
    engine::TextureCache::shared().removeAll();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::FontCache::shared().clear();
    LocalizedStringReset();
}

// The bare program: SDL's offscreen driver, a hidden OpenGL window, its renderer and a target
// texture of the frame's size; then, unless `firstFrames` draws its own frames instead, one frame
// cleared and flushed; one pixel read back.
bool bareProgramRun(SDL_Window*& window, SDL_Renderer*& renderer, SDL_Texture*& frame,
                    const std::function<bool(SDL_Renderer*)>& firstFrames) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) {
            index = i;
        }
    }
    renderer = window != nullptr ? SDL_CreateRenderer(window, index, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    frame = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                    SDL_TEXTUREACCESS_TARGET, kWidth, kHeight)
                                : nullptr;
    if (frame == nullptr) {
        return false;
    }
    SDL_SetRenderTarget(renderer, frame);
    if (firstFrames) {
        if (!firstFrames(renderer)) {
            return false;
        }
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
    }
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    return SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4) == 0;
}

// The least a start showing one picture can cost on this renderer, as the bare program's frames:
// a picture of the startup picture's size (640 x 1252, the tallest screen's) uploaded and `frames`
// frames drawn in the plainest way (its middle, texel for pixel and unfiltered, opaque, over the
// whole frame, so that nothing needs clearing; each frame flushed and finished as a headless frame
// is). With more than one frame they darken by the picture's colour as the fade to the title does. Nothing of the game: no files, no text, no sounds, one picture where the title has
// many and no blending where the fade has it.
bool barePictureFrames(SDL_Renderer* renderer, int frames) {
    std::vector<Uint32> pixels(static_cast<size_t>(kWidth) * kPictureHeight, 0xff8040c0u);
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             kWidth, kPictureHeight);
    if (picture == nullptr || SDL_UpdateTexture(picture, nullptr, pixels.data(), kWidth * 4) != 0 ||
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest) != 0) {
        return false;
    }
    auto* finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    const SDL_Rect middle{0, (kPictureHeight - kHeight) / 2, kWidth, kHeight};
    for (int i = 1; i <= frames; ++i) {
        const auto frameStart = std::chrono::steady_clock::now();
        const auto shade = static_cast<Uint8>(frames == 1 ? 255 : 255 - 255 * i / frames);
        SDL_SetTextureColorMod(picture, shade, shade, shade);
        SDL_RenderCopy(renderer, picture, &middle, nullptr);
        SDL_RenderFlush(renderer);
        if (finish != nullptr) {
            finish();
        }
        if (frames > 1) {
            samples()["bare fade frame " + std::to_string(i - 1)].push_back(secondsSince(frameStart));
        }
    }
    SDL_DestroyTexture(picture);
    return true;
}

// The bare program from its start, timed under `name`; with `pictureFrames`, that many frames of
// a picture in place of its cleared frame.
void bareProgram(benchmark::State& state, const char* name, int pictureFrames) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = processCpu();
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* frame = nullptr;
        std::function<bool(SDL_Renderer*)> frames;
        if (pictureFrames > 0) {
            frames = [pictureFrames](SDL_Renderer* r) { return barePictureFrames(r, pictureFrames); };
        }
        const bool ok = bareProgramRun(window, renderer, frame, frames);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        samples()[name].push_back(seconds);
        samples()[std::string(name) + " cpu"].push_back(processCpu() - cpu);
        if (frame != nullptr) {
            SDL_DestroyTexture(frame);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
        if (!ok) {
            state.SkipWithError("the bare SDL program could not draw its frames");
            return;
        }
    }
}

void BM_BareSdlFirstFrame(benchmark::State& state) {
    bareProgram(state, "bare", 0);
}

void BM_BareSdlPictureFrame(benchmark::State& state) {
    bareProgram(state, "bare picture", 1);
}

void BM_BareSdlFadeFrames(benchmark::State& state) {
    bareProgram(state, "bare fade", kFadeFrames);
}

// The player from its start until `done` holds after a frame; the frames it took in a counter.
template <typename Done> void playerUntil(benchmark::State& state, const char* name, Done done) {
    int frames = 0;
    for (auto _ : state) {
        freshProcess();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = processCpu();
        auto player = std::make_unique<DesktopPlayer>(titleRunOptions(GAME_BENCH_RESOURCES));
        const bool started = player->start();
        samples()[std::string(name) + " start"].push_back(secondsSince(start));
        if (!started) {
            state.SkipWithError("the player could not start");
            return;
        }
        frames = 0;
        // The frame whose step starts the fade (the startup screen's hand-over), timed alone.
        double handOver = 0.0;
        do {
            const bool fading = engine::Director::instance().isTransitioning();
            const auto stepStart = std::chrono::steady_clock::now();
            player->step(kFrame);
            const double stepSeconds = secondsSince(stepStart);
            samples()[std::string(name) + " frame " + std::to_string(frames)].push_back(stepSeconds);
            ++frames;
            if (!fading && engine::Director::instance().isTransitioning()) {
                handOver = stepSeconds;
            }
        } while (!done() && frames < kMaxFrames);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        samples()[name].push_back(seconds);
        samples()[std::string(name) + " cpu"].push_back(processCpu() - cpu);
        if (handOver > 0.0) {
            samples()[std::string(name) + " hand-over"].push_back(handOver);
        }
        if (!done()) {
            state.SkipWithError("the awaited screen never came");
            return;
        }
        player.reset();
    }
    state.counters["frames"] = frames;
}

void BM_PlayerStartupFirstFrame(benchmark::State& state) {
    playerUntil(state, "startup", [] { return runningScreen() == "DefaultLayer"; });
}

void BM_PlayerToTitle(benchmark::State& state) {
    playerUntil(state, "title", titleShown);
}

BENCHMARK(BM_BareSdlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_BareSdlPictureFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_BareSdlFadeFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PlayerStartupFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PlayerToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) {
    if (!runPlayerBenchmarks(argc, argv)) {
        return 1;
    }

    for (const char* clock : {"", " cpu"}) {
        const double bare = median(samples()[std::string("bare") + clock]);
        const double startup = median(samples()[std::string("startup") + clock]);
        const double title = median(samples()[std::string("title") + clock]);
        const double fade = median(samples()[std::string("bare fade") + clock]);
        const double picture = median(samples()[std::string("bare picture") + clock]);
        if (bare <= 0.0) {
            continue;
        }
        const char* what = *clock == '\0' ? "wall clock" : "process CPU";
        std::printf("\n%s: median bare SDL first frame   %8.1f ms\n", what, bare * 1e3);
        std::printf("%s: median startup screen's frame %8.1f ms = %.2f x the bare program (goal <= 1.5 x)\n",
                    what, startup * 1e3, startup / bare);
        std::printf("%s: median bare SDL and a picture's frame %4.1f ms = %.2f x the bare program "
                    "(the least a first frame showing the startup picture can take here)\n",
                    what, picture * 1e3, picture / bare);
        std::printf("%s: median title shown, fade over %8.1f ms = %.2f x the bare program\n", what,
                    title * 1e3, title / bare);
        std::printf("%s: median bare SDL and %d fade frames %5.1f ms = %.2f x the bare program "
                    "(the least a title after its fade can take here)\n",
                    what, kFadeFrames, fade * 1e3, fade / bare);
        if (fade > 0.0) {
            std::printf("%s: title shown, fade over = %.2f x the bare program's %d fade frames (goal <= 1.5 x)\n",
                        what, title / fade, kFadeFrames);
        }
    }
    // Where the title's time goes: the one frame that hands over to it (the steps, the sheets, the
    // effects, the title built, its music started), on the wall clock.
    if (const std::vector<double>& handOver = samples()["title hand-over"]; !handOver.empty()) {
        std::printf("\nwall clock: median startup's hand-over frame %5.1f ms (of the title's %.1f ms)\n",
                    median(handOver) * 1e3, median(samples()["title"]) * 1e3);
    }
    // The whole way to the title, step by step: the player's start, then each frame (the startup
    // screen's first, the hand-over, the fade's), each the median over the iterations; beside it
    // the floor's fade frames (its first one also uploads the picture).
    const auto frameByFrame = [](const char* what, const std::string& prefix) {
        std::printf("%s", what);
        for (int i = 0;; ++i) {
            const std::vector<double>& frame = samples()[prefix + std::to_string(i)];
            if (frame.empty()) {
                break;
            }
            std::printf(" %d:%.1f", i, median(frame) * 1e3);
        }
        std::printf("\n");
    };
    if (const std::vector<double>& start = samples()["title start"]; !start.empty()) {
        std::printf("wall clock: the title's way, medians in ms: start %.1f;", median(start) * 1e3);
        frameByFrame(" frames", "title frame ");
    }
    if (!samples()["bare fade frame 0"].empty()) {
        frameByFrame("wall clock: the bare fade's frames, medians in ms:", "bare fade frame ");
    }
    return 0;
}
