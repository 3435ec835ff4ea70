// Remote values announced by the host and the pacing of interstitial ads.
#include "services/Helper.h"

#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "engine/io/DataFaults.h"
#include "engine/io/SettingsStore.h"

namespace {

constexpr int kKindNewAppId = 1;
constexpr int kKindNewAppName = 2;
constexpr const char* kNoAppAnnounced = "-";
constexpr std::int64_t kInterstitialSpacingSeconds = 200;
constexpr const char* kLastInterstitialKey = "last_inter_shown";
// An app's identifier or name is a few dozen characters; a longer value is no such thing, and
// a name of 120,000 characters froze the title while it was laid out.
constexpr std::size_t kMaxRemoteTextBytes = 256;

} // namespace

void Helper::processRemoteConfig(int kind, const char* text) {
    if (kind != kKindNewAppId && kind != kKindNewAppName) {
        return;
    }
    const std::string value = text == nullptr ? std::string{} : std::string{text};
    if (value.size() > kMaxRemoteTextBytes) {
        const char* what = kind == kKindNewAppId ? "new app's identifier" : "new app's name";
        engine::DataFaults::report("remote config", std::string("remote config: the ") + what + " is " +
                                                        std::to_string(value.size()) + " bytes long; a remote text may be " +
                                                        std::to_string(kMaxRemoteTextBytes) + "; ignored");
        return;
    }
    const std::string old = kind == kKindNewAppId ? getNewAppId() : getNewAppName();
    if (value.empty() || value == old) {
        return;
    }
    if (kind == kKindNewAppName) {
        saveNewAppName(value.c_str());
        return;
    }
    saveNewAppId(value.c_str());
    // The first identifier an installation ever hears of is only remembered; every later change
    // announces a new app on the title screen.
    if (old != kNoAppAnnounced) {
        setCheckNewAppAtWeb(true);
        setCheckNewAppAtStore(true);
    }
}

void Helper::interstitialAdShown() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setInt64(kLastInterstitialKey, engine::Clock::now());
    store.flush();
}

bool Helper::canShowInterstitialAdByTime() {
    const std::int64_t last = engine::SettingsStore::shared().getInt64(kLastInterstitialKey, 0);
    const std::int64_t now = engine::Clock::now();
    // A clock set back behind the last ad would otherwise block ads for as long as it was set back.
    if (now < last) {
        return true;
    }
    // now >= last here, so the unsigned difference is exact even for a stored value far from today.
    const auto elapsed = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(last);
    return elapsed >= static_cast<std::uint64_t>(kInterstitialSpacingSeconds);
}
