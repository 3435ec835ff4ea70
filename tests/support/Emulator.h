#pragma once

#include <cstdlib>
#include <cstring>

namespace test_support {

// The emulator CTest runs this ARM build's tests under (qemu-user), or null on the processor
// itself. A test that cannot hold under the emulator skips there, naming why; on real hardware it
// always runs.
inline const char* emulator() {
    const char* name = std::getenv("GAME_TEST_EMULATOR");
    return name != nullptr && *name != '\0' ? name : nullptr;
}

// Under 32-bit qemu the tests' GL is Mesa's softpipe (cmake/CrossLinux.cmake says why). It draws
// each picture as llvmpipe does to the eye, but two ways of drawing the same picture there may
// differ in a pixel's last bit, which llvmpipe and the tests' exact comparisons do not allow.
inline bool emulatedGlIsSoftpipe() {
    const char* driver = std::getenv("GALLIUM_DRIVER");
    return emulator() != nullptr && driver != nullptr && std::strcmp(driver, "softpipe") == 0;
}

} // namespace test_support

// Skips the running test under the emulator, printing REASON.
#define SKIP_UNDER_EMULATOR(reason)                                                               \
    do {                                                                                          \
        if (const char* emu = ::test_support::emulator()) {                                       \
            GTEST_SKIP() << "under " << emu << ": " << (reason);                                  \
        }                                                                                         \
    } while (false)

// Skips the running test where the emulated GL is softpipe, printing REASON.
#define SKIP_UNDER_EMULATED_SOFTPIPE(reason)                                                      \
    do {                                                                                          \
        if (::test_support::emulatedGlIsSoftpipe()) {                                             \
            GTEST_SKIP() << "under " << ::test_support::emulator() << " with Mesa's softpipe: "   \
                         << (reason);                                                             \
        }                                                                                         \
    } while (false)
