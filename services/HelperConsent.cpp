// The consent region: whether the player's country must agree to the privacy policy.
#include "services/Helper.h"

#include <array>
#include <string_view>

#include "app/bridge/AppPlatform.h"

// The region whose players must agree to the privacy policy before they play: the European Union's
// 27 member states, the United Kingdom, Liechtenstein, Norway and Switzerland.

namespace {

constexpr std::array<std::string_view, 31> kConsentCountries{
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB", "LI", "NO", "CH",
};

} // namespace

bool Helper::isEEA() {
    // The host reports an upper-case code; anything else (unknown, empty, lower case) is outside, so
    // a host that cannot tell never shows the consent dialog. Asked afresh on every call.
    const char* reported = AppPlatform::getUserCountry();
    const std::string_view country = reported == nullptr ? std::string_view{} : std::string_view{reported};
    for (const std::string_view code : kConsentCountries) {
        if (country == code) {
            return true;
        }
    }
    return false;
}
