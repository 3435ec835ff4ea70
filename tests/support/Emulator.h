#pragma once

#include <cstdlib>

namespace test_support {

// The emulator CTest runs this ARM build's tests under (qemu-user), or null on the processor
// itself. A test that cannot hold under the emulator skips there, naming why; on real hardware it
// always runs.
inline const char* emulator() {
    const char* name = std::getenv("GAME_TEST_EMULATOR");
    return name != nullptr && *name != '\0' ? name : nullptr;
}

} // namespace test_support

// Skips the running test under the emulator, printing REASON.
#define SKIP_UNDER_EMULATOR(reason)                                                               \
    do {                                                                                          \
        if (const char* emu = ::test_support::emulator()) {                                       \
            GTEST_SKIP() << "under " << emu << ": " << (reason);                                  \
        }                                                                                         \
    } while (false)
