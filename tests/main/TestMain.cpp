// The main of every test program: headless video and audio, this checkout's data, faults forgotten.
#include "engine/io/DataFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Data faults are printed once a run; each test starts with none, so a test that looks for a
// fault's line sees it whatever ran before it in the same program.
class ForgetDataFaults : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::DataFaults::clear(); }
};

} // namespace

// Every test program runs headless the same way whether CTest, a debugger or a shell starts it:
// SDL's offscreen video, the dummy audio device and the game data of this checkout, unless the
// caller chose otherwise.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GAME_RESOURCES", GAME_TEST_RESOURCES, 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetDataFaults);
    return RUN_ALL_TESTS();
}
