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
    /// The platform's name: "android" for the phone build and the desktop player alike, because the
    /// game follows its Android branches everywhere.
    static std::string platform();
};

} // namespace engine
