// The device's language, platform and system name, read from the system unless set.
#include "engine/core/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// The desktop's locale, when the environment names one.
std::optional<std::string> fromLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string s(v);
            return s.substr(0, s.find_first_of("_.@"));
        }
    }
    return std::nullopt;
}

// The first of the languages the user prefers, as SDL reads them from the system (a phone's
// settings; elsewhere LANGUAGE and the locale).
std::optional<std::string> fromPreferredLocales() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::optional<std::string> code;
    // A language code is a few small letters; a "C" locale names none.
    auto isLanguage = [](const char* name) {
        const std::size_t length = std::strlen(name);
        return length >= 2 && length <= 3 &&
               std::all_of(name, name + length, [](char c) { return c >= 'a' && c <= 'z'; });
    };
    for (const SDL_Locale* l = locales; l != nullptr && l->language != nullptr && !code; ++l) {
        if (isLanguage(l->language)) {
            code = l->language;
        }
    }
    SDL_free(locales);
    return code;
}
} // namespace

std::string Device::language() {
    if (chosen()) {
        return *chosen();
    }
    if (std::optional<std::string> locale = fromLocale()) {
        return *locale;
    }
    return fromPreferredLocales().value_or("en");
}

void Device::setLanguage(std::string code) {
    if (code.empty()) {
        chosen().reset();
    } else {
        chosen() = std::move(code);
    }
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
