#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs headless the same way whether CTest, a debugger or a shell starts it:
// SDL's offscreen video, the dummy audio device and the game data of this checkout, unless the
// caller chose otherwise.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GAME_RESOURCES", GAME_TEST_RESOURCES, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
