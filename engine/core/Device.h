#pragma once

#include <string>

namespace engine {

/// Facts about the device the engine runs on.
class Device {
public:
    /// Two-letter language code of the device ("ja", "en", ...), unless set: the environment's
    /// locale (LC_ALL, LC_MESSAGES, LANG) where it names one, as a desktop's does, else the first
    /// of the user's preferred languages as SDL gives them (a phone's settings), else "en".
    static std::string language();
    /// Sets the language; an empty code goes back to the device's own.
    static void setLanguage(std::string code);
    /// The platform's name: "android" unless set. The game follows its Android branches there and
    /// its other branches (tracking permission, texts) on any other platform, e.g. "ios".
    static std::string platform();
    /// Sets the platform's name; an empty name restores "android".
    static void setPlatform(std::string name);
    /// True when the platform is Android.
    static bool isAndroid() { return platform() == kAndroid; }
    /// The name the engine answers when none is set.
    static constexpr const char* kAndroid = "android";

    /// The operating system the program really runs on, as its users name it ("Android",
    /// "Linux", "Windows", "iOS", ...: SDL's name for it), whichever platform's branches the game
    /// follows: a desktop player following the Android branches still runs on Linux.
    static std::string systemName();
    /// Sets the system's name (tests); an empty name restores the real one.
    static void setSystemName(std::string name);
};

} // namespace engine
