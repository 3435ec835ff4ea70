// The saved state: one small accessor per key of the settings store, every key and its default in
// the table below. Getters give the key's default when it is absent and never write; setters write
// and flush before they return, so a value survives a kill of the app as soon as the call is over.
// Keys built from a number are formatted on every call.
#include "services/Helper.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "GameSettings.h"
#include "engine/io/SettingsStore.h"

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::shared();
}

// One saved value: its key in the store and what a getter gives while the key is absent.
template <typename T>
struct Key {
    const char* name;
    T fallback;
};

// A family of saved values whose keys end in a number (a stage, a help page, a group size) or in
// an app's key.
template <typename T>
struct KeyFamily {
    const char* prefix;
    T fallback;

    std::string name(int number) const {
        return prefix + std::to_string(number);
    }
    std::string name(std::string_view suffix) const {
        return prefix + std::string(suffix);
    }
};

// Every key the game saves, with its default. The strings are what players' stores already hold:
// never rename one.
namespace key {
constexpr Key<int> trackingCount{"tracking_cnt", 10};
constexpr Key<bool> firstTracking{"first_track", true};
constexpr Key<bool> attDialogShown{"att_shown", false};
constexpr Key<const char*> newAppId{"new_app_id", "-"};
constexpr Key<const char*> newAppName{"new_app_name", ""};
constexpr Key<bool> newAppAtWeb{"new_app_web", false};
constexpr Key<bool> newAppAtStore{"new_app_store", false};
constexpr Key<std::int64_t> consentTime{"consent_time", 0};
constexpr Key<bool> noMoreLogin{"no_more_login", false};
constexpr KeyFamily<int> helpShown{"play_cnt_", 0};        // by help page
constexpr KeyFamily<int> firstPlay{"first_play_cnt_", 0};  // by kind of round
constexpr Key<int> movieStage{"movie_stage", 1};
constexpr KeyFamily<std::int64_t> lastPlay{"last_play_", 0};  // by stage
constexpr Key<bool> tiltToMove{"tilt_to_move", false};
constexpr Key<int> mainLevel{"current_level", 0};
constexpr Key<int> mainExp{"current_exp", 0};
constexpr Key<int> stage{"current_stage", 1};
constexpr KeyFamily<int> stageHighCoin{"stage_highcoin_", 0};  // by stage
constexpr Key<int> coin{"coin", 0};
constexpr KeyFamily<int> highScore{"highscore_", 0};           // by group size
constexpr KeyFamily<int> highScoreHash{"highscore_hash_", 0};  // by group size
constexpr Key<const char*> version{"version", "-"};
constexpr Key<int> review{"review", 0};
constexpr KeyFamily<bool> played{"play_", false};  // by app key
constexpr Key<bool> muteMusic{"mute_me", false};
constexpr Key<bool> muteSounds{"mute_se", false};
} // namespace key

int read(std::string_view name, int fallback) {
    return store().getInt(name, fallback);
}
std::int64_t read(std::string_view name, std::int64_t fallback) {
    return store().getInt64(name, fallback);
}
bool read(std::string_view name, bool fallback) {
    return store().getBool(name, fallback);
}
std::string read(std::string_view name, const char* fallback) {
    return store().getString(name, fallback);
}

void write(std::string_view name, int value) {
    store().setInt(name, value);
}
void write(std::string_view name, std::int64_t value) {
    store().setInt64(name, value);
}
void write(std::string_view name, bool value) {
    store().setBool(name, value);
}
void write(std::string_view name, const char* value) {
    store().setString(name, value == nullptr ? "" : value);
}

template <typename T>
auto get(const Key<T>& key) {
    return read(key.name, key.fallback);
}
template <typename T, typename Suffix>
auto get(const KeyFamily<T>& family, Suffix suffix) {
    return read(family.name(suffix), family.fallback);
}

// Setters flush before they return (see above).
template <typename T>
void put(const Key<T>& key, std::type_identity_t<T> value) {
    write(key.name, value);
    store().flush();
}
template <typename T, typename Suffix>
void put(const KeyFamily<T>& family, Suffix suffix, std::type_identity_t<T> value) {
    write(family.name(suffix), value);
    store().flush();
}

// The three puzzle modes keep their records under the group size: mode 0 -> "3", 1 -> "4", and
// every other value the groups-of-5 keys.
int groupSize(int mode) {
    return mode == 0 ? 3 : mode == 1 ? 4 : 5;
}

constexpr int kMaxCoins = 999'999'999;
constexpr int kHelpShownLimit = 3;

} // namespace

Helper::Batch::Batch() : batch_(store()) {}

int Helper::getCurrentTracking() {
    return get(key::trackingCount);
}
void Helper::saveCurrentTracking(int count) {
    put(key::trackingCount, count);
}

bool Helper::isFirstTracking() {
    return get(key::firstTracking);
}
void Helper::setFirstTracking(bool first) {
    put(key::firstTracking, first);
}

bool Helper::isAttDialogShown() {
    return get(key::attDialogShown);
}
void Helper::setAttDialogShown(bool shown) {
    put(key::attDialogShown, shown);
}

std::string Helper::getNewAppId() {
    return get(key::newAppId);
}
void Helper::saveNewAppId(const char* packageId) {
    put(key::newAppId, packageId);
}

std::string Helper::getNewAppName() {
    return get(key::newAppName);
}
void Helper::saveNewAppName(const char* name) {
    put(key::newAppName, name);
}

bool Helper::shouldCheckNewAppAtWeb() {
    return get(key::newAppAtWeb);
}
void Helper::setCheckNewAppAtWeb(bool check) {
    put(key::newAppAtWeb, check);
}

bool Helper::shouldCheckNewAppAtStore() {
    return get(key::newAppAtStore);
}
void Helper::setCheckNewAppAtStore(bool check) {
    put(key::newAppAtStore, check);
}

std::int64_t Helper::getConsentTime() {
    return get(key::consentTime);
}
void Helper::saveConsentTime(std::int64_t secondsSince1970) {
    put(key::consentTime, secondsSince1970);
}
bool Helper::isConsented() {
    return getConsentTime() > 0;
}

bool Helper::getNoMoreLogin() {
    return get(key::noMoreLogin);
}
void Helper::setNoMoreLogin(bool value) {
    put(key::noMoreLogin, value);
}

bool Helper::needHelp(int number) {
    const int count = get(key::helpShown, number);
    if (count >= kHelpShownLimit) {
        return false;
    }
    put(key::helpShown, number, count + 1);
    return true;
}

bool Helper::isFirstPlay(int kind) {
    return get(key::firstPlay, kind) == 0;
}
void Helper::finishFirstPlay(int kind) {
    put(key::firstPlay, kind, 1);
}

int Helper::getMovieStage() {
    return get(key::movieStage);
}
void Helper::saveMovieStage(int stage) {
    put(key::movieStage, stage);
}
void Helper::movieSucceeded() {
    saveLastPlayDate(getMovieStage(), 0);
}

std::int64_t Helper::getSavedLastPlayDate(int stage) {
    return get(key::lastPlay, stage);
}
void Helper::saveLastPlayDate(int stage, std::int64_t secondsSince1970) {
    put(key::lastPlay, stage, secondsSince1970);
}

bool Helper::isTiltToMove() {
    return get(key::tiltToMove);
}
void Helper::setTiltToMove(bool tilt) {
    put(key::tiltToMove, tilt);
}

int Helper::getMainLevel() {
    return std::clamp(get(key::mainLevel), 0, getMaxLevelForMain());
}
void Helper::saveMainLevel(int level) {
    put(key::mainLevel, level);
}

int Helper::getMainExp() {
    return std::max(get(key::mainExp), 0);
}
void Helper::saveMainExp(int exp) {
    put(key::mainExp, exp);
}

int Helper::getSavedStage() {
    return std::clamp(get(key::stage), 1, getMaxStage());
}
void Helper::saveStage(int stage) {
    put(key::stage, stage);
}

int Helper::getStageHighCoin(int stage) {
    return std::max(get(key::stageHighCoin, stage), 0);
}
void Helper::saveStageHighCoin(int stage, int coins) {
    put(key::stageHighCoin, stage, coins);
}

int Helper::getCurrentCoin() {
    return std::clamp(get(key::coin), 0, kMaxCoins);
}
void Helper::saveCurrentCoin(int coins) {
    put(key::coin, std::min(coins, kMaxCoins));
}

int Helper::getSavedHighScore(int mode) {
    const int score = get(key::highScore, groupSize(mode));
    if (score <= 0) {
        return 0;
    }
    // A record whose hash does not match was not written by the game: report no record, and leave
    // the stored values for the next better round to overwrite.
    return getSavedHighScoreHash(mode) == calcHash(score, mode) ? score : 0;
}
void Helper::saveHighScore(int score, int mode) {
    put(key::highScore, groupSize(mode), score);
}

int Helper::getSavedHighScoreHash(int mode) {
    return get(key::highScoreHash, groupSize(mode));
}
void Helper::saveHighScoreHash(int hash, int mode) {
    put(key::highScoreHash, groupSize(mode), hash);
}

// FNV-1a over a key fixed at build time, then the score's and the mode's four bytes (low byte
// first, so the result is the same on every platform). Unsigned 32-bit arithmetic wraps by
// definition; the final conversion to int is modulo 2^32 as well.
int Helper::calcHash(int score, int mode) {
    std::uint32_t hash = 2166136261u;
    const auto feed = [&hash](std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xffu;
            hash *= 16777619u;
        }
    };
    feed(static_cast<std::uint32_t>(GAME_SCORE_HASH_KEY));
    feed(static_cast<std::uint32_t>(score));
    feed(static_cast<std::uint32_t>(mode));
    return static_cast<int>(hash);
}

std::string Helper::getCurrentVersion() {
    return get(key::version);
}
void Helper::saveCurrentVersion(const char* version) {
    put(key::version, version);
}

int Helper::getCurrentReview() {
    return get(key::review);
}
void Helper::saveCurrentReview(int count) {
    put(key::review, count);
}

bool Helper::isPlayed(std::string_view appKey) {
    return get(key::played, appKey);
}
void Helper::setPlayed(std::string_view appKey) {
    put(key::played, appKey, true);
}

bool Helper::checkMuteMe() {
    return get(key::muteMusic);
}
void Helper::setMuteMe(bool mute) {
    put(key::muteMusic, mute);
}

bool Helper::checkMuteSe() {
    return get(key::muteSounds);
}
void Helper::setMuteSe(bool mute) {
    put(key::muteSounds, mute);
}
