// A temporary folder as the only search path for a test's pictures, with empty caches.
#include "tests/engine/render/TestPictures.h"

#include "engine/io/Resources.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace engine::test {

TempResources::TempResources() : savedPaths_(Resources::searchPaths()) {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("render-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Resources::clearSearchPaths();
    Resources::addSearchPath(dir_.string());
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAll();
}

TempResources::~TempResources() {
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAll();
    Resources::clearSearchPaths();
    for (const std::string& p : savedPaths_) {
        Resources::addSearchPath(p);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TempResources::writePng(std::string_view name, int width, int height,
                             const std::function<Color4(int, int)>& paint) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < width; ++x) {
            Color4 c = paint(x, y);
            std::uint8_t* p = row + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    std::filesystem::path path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    int rc = IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    ASSERT_EQ(rc, 0) << IMG_GetError();
}

void TempResources::writeText(std::string_view name, std::string_view text) const {
    std::filesystem::path path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace engine::test
