#include "engine/core/Device.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(DeviceTest, PlatformIsAndroidUntilSetAndAnswersWhatWasSet) {
    Device::setPlatform({});
    EXPECT_EQ(Device::platform(), "android");
    const struct {
        const char* set;
        const char* answer;
    } cases[] = {{"ios", "ios"}, {"android", "android"}, {"", "android"}, {"ios", "ios"}};
    for (const auto& c : cases) {
        Device::setPlatform(c.set);
        EXPECT_EQ(Device::platform(), c.answer) << "set to \"" << c.set << "\"";
    }
    Device::setPlatform({});
}

} // namespace
} // namespace engine
