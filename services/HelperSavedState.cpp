#include "services/Helper.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "GameSettings.h"
#include "engine/io/SettingsStore.h"

// The saved state: one small accessor per key of the settings store. Getters give the key's
// default when it is absent and never write; setters write and flush before they return, so a value
// survives a kill of the app as soon as the call is over. Keys built from a number are formatted on
// every call.

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::shared();
}

std::string numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

void writeInt(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

void writeInt64(const std::string& key, std::int64_t value) {
    store().setInt64(key, value);
    store().flush();
}

void writeBool(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

void writeString(const std::string& key, const char* value) {
    store().setString(key, value == nullptr ? "" : value);
    store().flush();
}

// The three puzzle modes keep their records under the group size: mode 0 -> "3", 1 -> "4", and
// every other value the groups-of-5 keys.
std::string modeKey(const char* prefix, int mode) {
    const int groupSize = mode == 0 ? 3 : mode == 1 ? 4 : 5;
    return numbered(prefix, groupSize);
}

constexpr int kMaxCoins = 999'999'999;
constexpr int kHelpShownLimit = 3;

} // namespace

Helper::Batch::Batch() : batch_(store()) {}

int Helper::getCurrentTracking() {
    return store().getInt("tracking_cnt", 10);
}
void Helper::saveCurrentTracking(int count) {
    writeInt("tracking_cnt", count);
}

bool Helper::isFirstTracking() {
    return store().getBool("first_track", true);
}
void Helper::setFirstTracking(bool first) {
    writeBool("first_track", first);
}

bool Helper::isAttDialogShown() {
    return store().getBool("att_shown", false);
}
void Helper::setAttDialogShown(bool shown) {
    writeBool("att_shown", shown);
}

std::string Helper::getNewAppId() {
    return store().getString("new_app_id", "-");
}
void Helper::saveNewAppId(const char* packageId) {
    writeString("new_app_id", packageId);
}

std::string Helper::getNewAppName() {
    return store().getString("new_app_name", "");
}
void Helper::saveNewAppName(const char* name) {
    writeString("new_app_name", name);
}

bool Helper::shouldCheckNewAppAtWeb() {
    return store().getBool("new_app_web", false);
}
void Helper::setCheckNewAppAtWeb(bool check) {
    writeBool("new_app_web", check);
}

bool Helper::shouldCheckNewAppAtStore() {
    return store().getBool("new_app_store", false);
}
void Helper::setCheckNewAppAtStore(bool check) {
    writeBool("new_app_store", check);
}

std::int64_t Helper::getConsentTime() {
    return store().getInt64("consent_time", 0);
}
void Helper::saveConsentTime(std::int64_t secondsSince1970) {
    writeInt64("consent_time", secondsSince1970);
}
bool Helper::isConsented() {
    return getConsentTime() > 0;
}

bool Helper::getNoMoreLogin() {
    return store().getBool("no_more_login", false);
}
void Helper::setNoMoreLogin(bool value) {
    writeBool("no_more_login", value);
}

bool Helper::needHelp(int number) {
    const std::string key = numbered("play_cnt_", number);
    const int count = store().getInt(key, 0);
    if (count >= kHelpShownLimit) {
        return false;
    }
    writeInt(key, count + 1);
    return true;
}

bool Helper::isFirstPlay(int kind) {
    return store().getInt(numbered("first_play_cnt_", kind), 0) == 0;
}
void Helper::finishFirstPlay(int kind) {
    writeInt(numbered("first_play_cnt_", kind), 1);
}

int Helper::getMovieStage() {
    return store().getInt("movie_stage", 1);
}
void Helper::saveMovieStage(int stage) {
    writeInt("movie_stage", stage);
}
void Helper::movieSucceeded() {
    saveLastPlayDate(getMovieStage(), 0);
}

std::int64_t Helper::getSavedLastPlayDate(int stage) {
    return store().getInt64(numbered("last_play_", stage), 0);
}
void Helper::saveLastPlayDate(int stage, std::int64_t secondsSince1970) {
    writeInt64(numbered("last_play_", stage), secondsSince1970);
}

bool Helper::isTiltToMove() {
    return store().getBool("tilt_to_move", false);
}
void Helper::setTiltToMove(bool tilt) {
    writeBool("tilt_to_move", tilt);
}

int Helper::getMainLevel() {
    return std::clamp(store().getInt("current_level", 0), 0, getMaxLevelForMain());
}
void Helper::saveMainLevel(int level) {
    writeInt("current_level", level);
}

int Helper::getMainExp() {
    return std::max(store().getInt("current_exp", 0), 0);
}
void Helper::saveMainExp(int exp) {
    writeInt("current_exp", exp);
}

int Helper::getSavedStage() {
    return std::clamp(store().getInt("current_stage", 1), 1, getMaxStage());
}
void Helper::saveStage(int stage) {
    writeInt("current_stage", stage);
}

int Helper::getStageHighCoin(int stage) {
    return std::max(store().getInt(numbered("stage_highcoin_", stage), 0), 0);
}
void Helper::saveStageHighCoin(int stage, int coins) {
    writeInt(numbered("stage_highcoin_", stage), coins);
}

int Helper::getCurrentCoin() {
    return std::clamp(store().getInt("coin", 0), 0, kMaxCoins);
}
void Helper::saveCurrentCoin(int coins) {
    writeInt("coin", std::min(coins, kMaxCoins));
}

int Helper::getSavedHighScore(int mode) {
    const int score = store().getInt(modeKey("highscore_", mode), 0);
    if (score <= 0) {
        return 0;
    }
    // A record whose hash does not match was not written by the game: report no record, and leave
    // the stored values for the next better round to overwrite.
    return getSavedHighScoreHash(mode) == calcHash(score, mode) ? score : 0;
}
void Helper::saveHighScore(int score, int mode) {
    writeInt(modeKey("highscore_", mode), score);
}

int Helper::getSavedHighScoreHash(int mode) {
    return store().getInt(modeKey("highscore_hash_", mode), 0);
}
void Helper::saveHighScoreHash(int hash, int mode) {
    writeInt(modeKey("highscore_hash_", mode), hash);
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
    return store().getString("version", "-");
}
void Helper::saveCurrentVersion(const char* version) {
    writeString("version", version);
}

int Helper::getCurrentReview() {
    return store().getInt("review", 0);
}
void Helper::saveCurrentReview(int count) {
    writeInt("review", count);
}

bool Helper::isPlayed(std::string_view appKey) {
    return store().getBool("play_" + std::string(appKey), false);
}
void Helper::setPlayed(std::string_view appKey) {
    writeBool("play_" + std::string(appKey), true);
}

bool Helper::checkMuteMe() {
    return store().getBool("mute_me", false);
}
void Helper::setMuteMe(bool mute) {
    writeBool("mute_me", mute);
}

bool Helper::checkMuteSe() {
    return store().getBool("mute_se", false);
}
void Helper::setMuteSe(bool mute) {
    writeBool("mute_se", mute);
}
