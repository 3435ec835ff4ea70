// The device's platform and language: the set one, else the locale, else the first preferred.
#include "engine/core/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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

// The language: what was set, else the desktop's locale, else the first language the user
// prefers as SDL reads it from the system (on Linux LANGUAGE, a phone's settings on a phone).
TEST(DeviceTest, LanguageIsTheSetOneElseTheLocaleElseTheFirstPreferredOne) {
    const std::vector<const char*> vars{"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::optional<std::string>> saved;
    for (const char* var : vars) {
        const char* v = std::getenv(var);
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    const struct {
        const char* lang;
        const char* language;
        const char* set;
        const char* answer;
    } cases[] = {
        {nullptr, "ja_JP:en", nullptr, "ja"}, // no locale: the preferred languages
        {nullptr, "en_GB:ja", nullptr, "en"}, //
        {"en_US.UTF-8", "ja", nullptr, "en"}, // the locale goes first
        {"C", "ja", nullptr, "ja"},           // a C locale names no language
        {nullptr, nullptr, nullptr, "en"},    // nothing at all
        {"en_US.UTF-8", "en", "ja", "ja"},    // what was set goes before everything
    };
    for (const auto& c : cases) {
        for (const char* var : vars) {
            unsetenv(var);
        }
        if (c.lang) {
            setenv("LANG", c.lang, 1);
        }
        if (c.language) {
            setenv("LANGUAGE", c.language, 1);
        }
        Device::setLanguage(c.set ? c.set : "");
        EXPECT_EQ(Device::language(), c.answer) << "LANG=" << (c.lang ? c.lang : "(unset)")
                                                << " LANGUAGE=" << (c.language ? c.language : "(unset)");
    }
    Device::setLanguage({});
    for (std::size_t i = 0; i < vars.size(); ++i) {
        saved[i] ? setenv(vars[i], saved[i]->c_str(), 1) : unsetenv(vars[i]);
    }
}

} // namespace
} // namespace engine
