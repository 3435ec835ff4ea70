#include "engine/core/Device.h"

#include <SDL_platform.h>

#include <cstdlib>
#include <optional>

namespace engine {

namespace {
std::optional<std::string>& chosen() {
    static std::optional<std::string> code;
    return code;
}

std::string& chosenPlatform() {
    static std::string name;
    return name;
}

std::string& chosenSystem() {
    static std::string name;
    return name;
}

std::string fromLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string s(v);
            return s.substr(0, s.find_first_of("_.@"));
        }
    }
    return "en";
}
} // namespace

std::string Device::language() {
    return chosen() ? *chosen() : fromLocale();
}

void Device::setLanguage(std::string code) {
    chosen() = std::move(code);
}

std::string Device::platform() {
    return chosenPlatform().empty() ? kAndroid : chosenPlatform();
}

void Device::setPlatform(std::string name) {
    chosenPlatform() = std::move(name);
}

std::string Device::systemName() {
    return chosenSystem().empty() ? SDL_GetPlatform() : chosenSystem();
}

void Device::setSystemName(std::string name) {
    chosenSystem() = std::move(name);
}

} // namespace engine
