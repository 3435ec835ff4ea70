// The reference of the memory benchmark: a bare SDL program that opens the renderer the player
// opens and draws empty frames, with nothing of the game. Whatever memory it needs is SDL's and
// the GL driver's, which the player cannot do without.
//   bare_sdl_renderer headless|window WIDTH HEIGHT FRAMES
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "bare_sdl_renderer: %s: %s\n", what, SDL_GetError());
    return 1;
}

int driverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bare_sdl_renderer headless|window WIDTH HEIGHT FRAMES\n");
        return 2;
    }
    const bool headless = std::strcmp(argv[1], "headless") == 0;
    const int w = std::atoi(argv[2]);
    const int h = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (headless) {
        // As the player's headless renderer: the offscreen driver, a hidden GL window, the OpenGL
        // renderer drawing into a target texture that is read back at the end.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return fail("no video");
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          headless ? SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL : SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        return fail("no window");
    }
    SDL_Renderer* renderer =
        headless ? SDL_CreateRenderer(window, driverIndex("opengl"), SDL_RENDERER_TARGETTEXTURE)
                 : SDL_CreateRenderer(window, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
        return fail("no renderer");
    }
    SDL_Texture* target =
        headless ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(frame), 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect square{frame % w, h / 2, 64, 64};
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderFillRect(renderer, &square);
        if (headless) {
            SDL_RenderFlush(renderer);
        } else {
            SDL_RenderPresent(renderer);
        }
    }
    if (headless) {
        std::vector<Uint8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
        SDL_DestroyTexture(target);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
