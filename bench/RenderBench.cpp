// Drawing cost of the engine against plain SDL, headless (offscreen video, OpenGL over EGL on
// Mesa's software rasteriser), on a 640 x 1136 frame and design area.
//
// EngineVsPlainSdl/N: N tinted, rotated 88-point sprites of one texture. Each iteration draws one
// frame through the engine (a director step: visit, draw list, SdlRenderer) and one frame of the
// very same quads with plain SDL (one SDL_RenderGeometry call over pre-built vertices), both into
// the same frame texture and both finished by reading one pixel back, so the GPU work is counted.
// "ratio" is engine / plain SDL (goal: at most 1.15).
//
// FrameBudget: a 150-sprite scene through the engine; "frame_ms" is one frame and "budget" its
// share of the 16.67 ms frame of a 60 Hz display (goal: under 0.25).
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;
using BenchClock = std::chrono::steady_clock;

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kSide = 88;

// A soft-edged disc: blending is needed at the rim, as with the game's tiles.
Ref<Texture> discTexture() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSide * kSide * 4));
    const float r = kSide / 2.0f;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = std::clamp(r - d, 0.0f, 1.0f);
            std::uint8_t* p = px.data() + (y * kSide + x) * 4;
            p[0] = 255;
            p[1] = static_cast<std::uint8_t>(128 + x);
            p[2] = static_cast<std::uint8_t>(255 - y);
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    }
    return Texture::create(kSide, kSide, std::move(px));
}

// N sprites at seeded places with their own tints and turns, on a white background.
Ref<Scene> spriteScene(Texture* texture, int count) {
    Random::seed(7);
    Ref<Scene> scene = Scene::create();
    scene->addChild(ColorLayer::create({255, 255, 255, 255}, 640.0f, 1136.0f));
    for (int i = 0; i < count; ++i) {
        Ref<Sprite> s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>(Random::next() % 640u), static_cast<float>(Random::next() % 1136u));
        s->setRotation(static_cast<float>(Random::next() % 360u));
        s->setColor({static_cast<std::uint8_t>(Random::next()), static_cast<std::uint8_t>(Random::next()),
                     static_cast<std::uint8_t>(Random::next())});
        s->setOpacity(static_cast<std::uint8_t>(160u + Random::next() % 96u));
        scene->addChild(s);
    }
    return scene;
}

// Waits for the frame to be finished by reading one pixel of it.
void finish(SdlRenderer& renderer) {
    std::uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_SetRenderTarget(renderer.sdlRenderer(), renderer.frameTexture());
    SDL_RenderReadPixels(renderer.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// The whole frame, to check that both ways draw the same picture.
std::vector<std::uint32_t> grab(SdlRenderer& renderer) {
    Size s = renderer.frameSize();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(s.width * s.height));
    SDL_SetRenderTarget(renderer.sdlRenderer(), renderer.frameTexture());
    SDL_RenderReadPixels(renderer.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                         static_cast<int>(s.width) * 4);
    return pixels;
}

// The same drawing in plain SDL: the engine's quads turned once into SDL vertices in frame pixels.
struct PlainScene {
    SDL_Texture* texture = nullptr;
    SDL_Texture* background = nullptr;
    std::vector<SDL_Vertex> quads;
    std::vector<int> indices;
    std::vector<SDL_Vertex> fill;
    std::vector<int> fillIndices;

    PlainScene(SDL_Renderer* r, const Texture& source, const DrawList& list) {
        texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, source.width(),
                                    source.height());
        SDL_UpdateTexture(texture, nullptr, source.pixels().data(), source.width() * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const float h = View::shared().designSize().height;
        for (const DrawBatch& batch : list.batches()) {
            auto& verts = batch.texture ? quads : fill;
            auto& idx = batch.texture ? indices : fillIndices;
            for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
                const Vertex& v = list.vertices()[list.indices()[batch.firstIndex + i]];
                idx.push_back(static_cast<int>(verts.size()));
                verts.push_back({{v.x, h - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
            }
        }
    }
    ~PlainScene() { SDL_DestroyTexture(texture); }

    void draw(SDL_Renderer* r, SDL_Texture* target) const {
        SDL_SetRenderTarget(r, target);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, nullptr, fill.data(), static_cast<int>(fill.size()), fillIndices.data(),
                           static_cast<int>(fillIndices.size()));
        SDL_RenderGeometry(r, texture, quads.data(), static_cast<int>(quads.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
};

struct Stage {
    std::unique_ptr<SdlRenderer> renderer;
    Ref<Texture> texture;

    explicit Stage(int sprites) {
        View::shared().setFrameSize({640.0f, 1136.0f});
        View::shared().setDesignResolution(640.0f, 1136.0f);
        renderer = SdlRenderer::createHeadless({640.0f, 1136.0f});
        texture = discTexture();
        Director::instance().reset();
        Director::instance().setRenderer(renderer.get());
        Director::instance().runWithScene(spriteScene(texture.get(), sprites));
        Director::instance().step(kFrameSeconds); // uploads the texture, warms the caches
        finish(*renderer);
    }
    ~Stage() {
        Director::instance().reset();
        Director::instance().setRenderer(nullptr);
    }
};

void EngineVsPlainSdl(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    if (!stage.renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    SdlRenderer& renderer = *stage.renderer;
    PlainScene plain(renderer.sdlRenderer(), *stage.texture, Director::instance().drawList());
    const std::vector<std::uint32_t> enginePicture = grab(renderer);
    plain.draw(renderer.sdlRenderer(), renderer.frameTexture());
    const std::vector<std::uint32_t> plainPicture = grab(renderer);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < enginePicture.size(); ++i) {
        differing += enginePicture[i] != plainPicture[i] ? 1u : 0u;
    }

    BenchClock::duration engineTime{};
    BenchClock::duration plainTime{};
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        Director::instance().step(kFrameSeconds);
        finish(renderer);
        auto t1 = BenchClock::now();
        plain.draw(renderer.sdlRenderer(), renderer.frameTexture());
        finish(renderer);
        auto t2 = BenchClock::now();
        engineTime += t1 - t0;
        plainTime += t2 - t1;
        ++frames;
    }
    const double engineMs =
        std::chrono::duration<double, std::milli>(engineTime).count() / static_cast<double>(frames);
    const double plainMs =
        std::chrono::duration<double, std::milli>(plainTime).count() / static_cast<double>(frames);
    state.counters["engine_ms"] = engineMs;
    state.counters["plain_sdl_ms"] = plainMs;
    state.counters["ratio"] = engineMs / plainMs;
    // Share of pixels where the two pictures differ (0: the same drawing was timed).
    state.counters["differ"] = static_cast<double>(differing) / static_cast<double>(enginePicture.size());
    state.SetLabel(renderer.driverName());
}
BENCHMARK(EngineVsPlainSdl)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void FrameBudget(benchmark::State& state) {
    Stage stage(150);
    if (!stage.renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    BenchClock::duration total{};
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        Director::instance().step(kFrameSeconds);
        finish(*stage.renderer);
        total += BenchClock::now() - t0;
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(total).count() / static_cast<double>(frames);
    state.counters["frame_ms"] = seconds * 1000.0;
    state.counters["budget"] = seconds / kFrameBudgetSeconds;
    state.SetLabel(stage.renderer->driverName());
}
BENCHMARK(FrameBudget)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
