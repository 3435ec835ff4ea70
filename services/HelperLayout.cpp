// Layout measures, text formatting and the web addresses of the game.
//
// The screens are laid out on a canvas 640 points wide whose height is one of five bands chosen from
// the frame's shape r = height / width. Each band has a ratio (its design height / 640) and a lower
// threshold. A frame taller than its band's ratio is fitted by its width (bars above and below); one
// between the threshold and the ratio is fitted by its height (bars at the sides). The ratio r and
// the band ratios are single precision while the thresholds are double precision: a frame of exactly
// 19:10 gives r = 1.9f, which lies just below the double 1.9, so it falls into the 640 x 1194 band.
// Every measure below uses the same comparisons, so the screens and the view agree on the band.
#include "services/Helper.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "GameSettings.h"
#include "app/bridge/AppPlatform.h"
#include "engine/base/PercentEncoding.h"
#include "engine/core/Touch.h"
#include "engine/core/View.h"
#include "services/LocalizedString.h"

namespace {

constexpr float kDesignWidth = 640.0f;

struct Band {
    float ratio;        // design height / design width, single precision
    float designHeight; // points
    double lower;       // the band holds every r from here up (the next band's ratio excluded)
};

constexpr std::array<Band, 5> kBands{{
    {1.95625f, 1252.0f, 1.9},
    {1.865625f, 1194.0f, 1.8},
    {1.775f, 1136.0f, 1.7},
    {1.665625f, 1066.0f, 1.6},
    {1.5f, 960.0f, -std::numeric_limits<double>::infinity()},
}};

// How the design area sits in the frame: one of the bands, and whether the width (r above the
// band's ratio) or the height decides the scale.
struct Fit {
    const Band* band;
    bool byWidth;
};

Fit fitFor(float r) {
    for (const Band& band : kBands) {
        if (r > band.ratio) {
            return {&band, true};
        }
        if (static_cast<double>(r) >= band.lower) {
            return {&band, false};
        }
    }
    // Only a NaN ratio (a zero-sized frame) gets here; treat it like the smallest band.
    return {&kBands.back(), false};
}

engine::Size frame() {
    return engine::View::shared().frameSize();
}

std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string makerPage(std::string_view path) {
    return std::string("https://") + GAME_MAKER_WEB_DOMAIN + std::string(path);
}

} // namespace

float Helper::getHeightByWidth() {
    const engine::Size size = frame();
    return size.height / size.width;
}

float Helper::getUpDownBlackHeight() {
    const Fit fit = fitFor(getHeightByWidth());
    if (!fit.byWidth) {
        return 0.0f;
    }
    const engine::Size size = frame();
    return (size.height - fit.band->ratio * size.width) / 2.0f;
}

float Helper::getRightLeftBlackWidth() {
    const Fit fit = fitFor(getHeightByWidth());
    if (fit.byWidth) {
        return 0.0f;
    }
    const engine::Size size = frame();
    return (size.width - size.height / fit.band->ratio) / 2.0f;
}

float Helper::getDesignSize(float pixels) {
    const Fit fit = fitFor(getHeightByWidth());
    const engine::Size size = frame();
    if (fit.byWidth) {
        return kDesignWidth / size.width * pixels;
    }
    return fit.band->designHeight / size.height * pixels;
}

float Helper::getDownBlank() {
    // The banner sits on the safe area's inset; the bar below the design area already hides part of
    // both, so only what reaches into the design area is counted. Asked afresh on every call because
    // the banner's height changes when it loads.
    const float covered = AppPlatform::getFooterAdHeight() + AppPlatform::getSafeareaBottomY();
    const float blank = covered - getUpDownBlackHeight();
    return getDesignSize(blank > 0.0f ? blank : 0.0f);
}

float Helper::getHeaderH() {
    return 114.0f;
}

float Helper::getFooterButtonAreaH() {
    return 160.0f;
}

float Helper::getRealFooterH() {
    return getDownBlank() + getFooterButtonAreaH();
}

float Helper::getScrollKnobH() {
    return 200.0f;
}

float Helper::getScrollbarUpSpan() {
    return 10.0f;
}

const char* Helper::getFontToUse() {
    // The renderer maps this name to the one installed font that covers Latin and Japanese.
    return "/system/fonts/DroidSans.ttf";
}

engine::Vec2 Helper::locationFromTouch(const engine::Touch& touch) {
    // The engine converts every touch from frame pixels to design points (View::pixelToDesign) as it
    // arrives, so the view's show-all placement and its bars are already taken into account.
    return touch.getLocation();
}

std::string Helper::addColon(int seconds) {
    // Every field counts to 60, the first one too: 100 hours are "01:40:00:00". The fields are
    // gathered least significant first and then appended in order (prepending into a string is
    // what GCC's -O3 restrict check misreads inside std::string).
    std::vector<int> fields;
    int n = seconds;
    while (n >= 60) {
        fields.push_back(n % 60);
        n /= 60;
    }
    fields.push_back(n);
    if (fields.size() == 1) {
        fields.push_back(0);
    }
    std::string text;
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        if (!text.empty()) {
            text += ':';
        }
        text += twoDigits(*field);
    }
    return text;
}

std::string Helper::addConma(int n) {
    // Only non-negative numbers are grouped; a negative one is printed as it is, which also keeps
    // INT_MIN away from any negation.
    // Written from the right into a buffer: the puzzle round rewrites its score with it in every
    // scoring frame.
    if (n < 1000) {
        return std::to_string(n);
    }
    char text[16];
    char* at = text + sizeof text;
    int digits = 0;
    for (int rest = n; rest > 0; rest /= 10) {
        if (digits > 0 && digits % 3 == 0) {
            *--at = ',';
        }
        *--at = static_cast<char>('0' + rest % 10);
        ++digits;
    }
    return std::string(at, text + sizeof text);
}

std::vector<std::string> Helper::split(std::string_view text, char separator) {
    // A line reader's rules: every separator ends a piece, so a trailing one adds nothing after it
    // and an empty text gives no pieces at all.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            break;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string Helper::getAppStoreURLWithId(const char* packageId) {
    // The identifier and the language come from outside the build (remote values, the text file),
    // so both are encoded: neither can add parameters to the address.
    const std::string_view id = packageId == nullptr ? std::string_view{} : std::string_view{packageId};
    const char* language = LocalizedString("language", "言語");
    return std::string("https://") + GAME_STORE_WEB_HOST +
           "/store/apps/details?id=" + engine::percentEncoded(id) + "&hl=" + engine::percentEncoded(language);
}

std::string Helper::getAppStoreId() {
    return GAME_APP_PACKAGE_ID;
}

std::string Helper::getRecommendedAppURL() {
    return makerPage("/app/");
}

std::string Helper::getPrivacyPolicyURL() {
    return makerPage("/appprivacy/");
}

std::string Helper::getShareURL() {
    return makerPage("/share/?name=") + engine::percentEncoded(GAME_SHARE_KEY);
}

std::string Helper::getMailAddress() {
    return GAME_SUPPORT_MAIL;
}
