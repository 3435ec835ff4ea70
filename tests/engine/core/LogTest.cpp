// The log: each line one line on stderr, a debug line after its tag.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Off a phone the log is stderr: one line a call, a debug line after the tag a phone files it
// under, a fault as it is (its line names its own source).
TEST(LogTest, EachLineIsOneLineOnStderrADebugLineAfterItsTag) {
    const struct {
        Log::Level level;
        const char* line;
        const char* written;
    } cases[] = {
        {Log::Level::Debug, "native library started", "main: native library started\n"},
        {Log::Level::Info, "stopped after 3 frames", "stopped after 3 frames\n"},
        {Log::Level::Error, "sheet tiles.plist: no atlas", "sheet tiles.plist: no atlas\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        Log::write(c.level, c.line);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
    }
}

} // namespace
} // namespace engine
