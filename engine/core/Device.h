#pragma once

#include <string>

namespace engine {

/// Facts about the device the engine runs on.
class Device {
public:
    /// Two-letter language code of the device ("ja", "en", ...). From the environment's locale
    /// unless set.
    static std::string language();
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
