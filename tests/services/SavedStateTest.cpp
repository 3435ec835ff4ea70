// The saved state: every default, durable setters, counters, first plays and hashed high scores.
#include "services/Helper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/io/SettingsStore.h"
#include "tests/services/ServicesTest.h"

namespace {

using SavedStateTest = ServicesTest;

engine::SettingsStore& store() {
    return engine::SettingsStore::shared();
}

struct DefaultCase {
    const char* name;
    std::function<std::int64_t()> read;
    std::int64_t expected;
};

TEST_F(SavedStateTest, FreshStoreGivesEveryDefault) {
    const DefaultCase cases[] = {
        {"tracking_cnt", [] { return Helper::getCurrentTracking(); }, 10},
        {"first_track", [] { return Helper::isFirstTracking(); }, 1},
        {"att_shown", [] { return Helper::isAttDialogShown(); }, 0},
        {"new_app_web", [] { return Helper::shouldCheckNewAppAtWeb(); }, 0},
        {"new_app_store", [] { return Helper::shouldCheckNewAppAtStore(); }, 0},
        {"consent_time", [] { return Helper::getConsentTime(); }, 0},
        {"consented", [] { return Helper::isConsented(); }, 0},
        {"no_more_login", [] { return Helper::getNoMoreLogin(); }, 0},
        {"movie_stage", [] { return Helper::getMovieStage(); }, 1},
        {"last_play_7", [] { return Helper::getSavedLastPlayDate(7); }, 0},
        {"tilt_to_move", [] { return Helper::isTiltToMove(); }, 0},
        {"current_level", [] { return Helper::getMainLevel(); }, 0},
        {"current_exp", [] { return Helper::getMainExp(); }, 0},
        {"first_play_cnt_0", [] { return Helper::isFirstPlay(0); }, 1},
        {"first_play_cnt_1", [] { return Helper::isFirstPlay(1); }, 1},
        {"current_stage", [] { return Helper::getSavedStage(); }, 1},
        {"stage_highcoin_3", [] { return Helper::getStageHighCoin(3); }, 0},
        {"coin", [] { return Helper::getCurrentCoin(); }, 0},
        {"highscore_3", [] { return Helper::getSavedHighScore(0); }, 0},
        {"highscore_hash_5", [] { return Helper::getSavedHighScoreHash(2); }, 0},
        {"review", [] { return Helper::getCurrentReview(); }, 0},
        {"play_some_app", [] { return Helper::isPlayed("some_app"); }, 0},
        {"mute_me", [] { return Helper::checkMuteMe(); }, 0},
        {"mute_se", [] { return Helper::checkMuteSe(); }, 0},
    };
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(c.read(), c.expected) << c.name;
    }
    EXPECT_EQ(Helper::getNewAppId(), "-");
    EXPECT_EQ(Helper::getNewAppName(), "");
    EXPECT_EQ(Helper::getCurrentVersion(), "-");
    // Reading writes nothing.
    for (const char* key : {"tracking_cnt", "movie_stage", "current_stage", "version", "play_cnt_99"}) {
        EXPECT_FALSE(store().contains(key)) << key;
    }
}

// The stored keys are the game's file format: a renamed key would lose every player's progress.
struct KeyCase {
    const char* key;
    std::function<void()> write;
    std::int64_t stored;
    bool isFlag = false; // stored as the store's boolean
};

TEST_F(SavedStateTest, SettersWriteTheirKeysDurably) {
    const KeyCase cases[] = {
        {"tracking_cnt", [] { Helper::saveCurrentTracking(-1); }, -1},
        {"first_track", [] { Helper::setFirstTracking(false); }, 0, true},
        {"att_shown", [] { Helper::setAttDialogShown(true); }, 1, true},
        {"new_app_web", [] { Helper::setCheckNewAppAtWeb(true); }, 1, true},
        {"new_app_store", [] { Helper::setCheckNewAppAtStore(true); }, 1, true},
        {"consent_time", [] { Helper::saveConsentTime(1'650'000'000); }, 1'650'000'000},
        {"no_more_login", [] { Helper::setNoMoreLogin(true); }, 1, true},
        {"movie_stage", [] { Helper::saveMovieStage(9); }, 9},
        {"last_play_12", [] { Helper::saveLastPlayDate(12, 5'000'000'000); }, 5'000'000'000},
        {"tilt_to_move", [] { Helper::setTiltToMove(true); }, 1, true},
        {"current_level", [] { Helper::saveMainLevel(42); }, 42},
        {"current_exp", [] { Helper::saveMainExp(1234); }, 1234},
        {"first_play_cnt_1", [] { Helper::finishFirstPlay(1); }, 1},
        {"current_stage", [] { Helper::saveStage(8); }, 8},
        {"stage_highcoin_15", [] { Helper::saveStageHighCoin(15, 77); }, 77},
        {"coin", [] { Helper::saveCurrentCoin(5000); }, 5000},
        {"highscore_3", [] { Helper::saveHighScore(100, 0); }, 100},
        {"highscore_4", [] { Helper::saveHighScore(200, 1); }, 200},
        {"highscore_5", [] { Helper::saveHighScore(300, 7); }, 300},
        {"highscore_hash_4", [] { Helper::saveHighScoreHash(-99, 1); }, -99},
        {"review", [] { Helper::saveCurrentReview(-1); }, -1},
        {"play_puzzle_pets", [] { Helper::setPlayed("puzzle_pets"); }, 1, true},
        {"mute_me", [] { Helper::setMuteMe(true); }, 1, true},
        {"mute_se", [] { Helper::setMuteSe(true); }, 1, true},
    };
    for (const KeyCase& c : cases) {
        c.write();
    }
    Helper::saveNewAppId("com.example.next");
    Helper::saveNewAppName("Next Game");
    Helper::saveCurrentVersion("1.2.3");
    reopenStore();
    for (const KeyCase& c : cases) {
        if (c.isFlag) {
            EXPECT_EQ(store().getBool(c.key, c.stored == 0), c.stored != 0) << c.key;
        } else {
            EXPECT_EQ(store().getInt64(c.key, INT64_MIN), c.stored) << c.key;
        }
    }
    EXPECT_EQ(store().getString("new_app_id"), "com.example.next");
    EXPECT_EQ(store().getString("new_app_name"), "Next Game");
    EXPECT_EQ(store().getString("version"), "1.2.3");
    EXPECT_EQ(Helper::getNewAppId(), "com.example.next");
    EXPECT_EQ(Helper::getSavedLastPlayDate(12), 5'000'000'000); // past 2038
    EXPECT_TRUE(Helper::isPlayed("puzzle_pets"));
    EXPECT_FALSE(Helper::isPlayed("puzzle_pet"));
}

TEST_F(SavedStateTest, NeedHelpCountsToThreeAndStays) {
    for (int call = 0; call < 3; ++call) {
        EXPECT_TRUE(Helper::needHelp(99)) << "call " << call;
    }
    EXPECT_FALSE(Helper::needHelp(99));
    EXPECT_FALSE(Helper::needHelp(99));
    EXPECT_EQ(store().getInt("play_cnt_99"), 3);
    // Each number counts on its own.
    EXPECT_TRUE(Helper::needHelp(0));
    EXPECT_EQ(store().getInt("play_cnt_0"), 1);
}

TEST_F(SavedStateTest, FirstPlayEndsPerKind) {
    Helper::finishFirstPlay(0);
    EXPECT_FALSE(Helper::isFirstPlay(0));
    EXPECT_TRUE(Helper::isFirstPlay(1));
}

TEST_F(SavedStateTest, HighScoreNeedsItsHash) {
    Helper::saveHighScore(4321, 1);
    Helper::saveHighScoreHash(Helper::calcHash(4321, 1) + 1, 1);
    EXPECT_EQ(Helper::getSavedHighScore(1), 0);
    EXPECT_EQ(store().getInt("highscore_4"), 4321); // left as it was

    Helper::saveHighScoreHash(Helper::calcHash(4321, 1), 1);
    EXPECT_EQ(Helper::getSavedHighScore(1), 4321);

    // A hash is bound to its mode: the same pair under another mode's keys does not pass.
    Helper::saveHighScore(4321, 2);
    Helper::saveHighScoreHash(Helper::calcHash(4321, 1), 2);
    EXPECT_EQ(Helper::getSavedHighScore(2), 0);

    // Any mode other than 0 and 1 reads the groups-of-5 record.
    Helper::saveHighScoreHash(Helper::calcHash(4321, 2), 2);
    EXPECT_EQ(Helper::getSavedHighScore(2), 4321);
    EXPECT_EQ(Helper::getSavedHighScore(-3), 0); // hash was made for mode 2, not -3

    // Zero or less is returned without a check, and as no record.
    Helper::saveHighScore(-5, 0);
    EXPECT_EQ(Helper::getSavedHighScore(0), 0);
}

TEST_F(SavedStateTest, HashDependsOnBothArgumentsAndIsStable) {
    EXPECT_EQ(Helper::calcHash(1000, 0), Helper::calcHash(1000, 0));
    EXPECT_NE(Helper::calcHash(1000, 0), Helper::calcHash(1001, 0));
    EXPECT_NE(Helper::calcHash(1000, 0), Helper::calcHash(1000, 1));
    EXPECT_NE(Helper::calcHash(1, 0), Helper::calcHash(0, 1));
    // Extreme inputs are plain bits to the formula (no signed overflow under the sanitizer build).
    EXPECT_NE(Helper::calcHash(INT_MAX, 2), Helper::calcHash(INT_MIN, 2));
}

struct ClampCase {
    const char* what;
    std::function<void()> write;
    std::function<int()> read;
    int expected;
};

TEST_F(SavedStateTest, CapsAndClamps) {
    const ClampCase cases[] = {
        {"purse over the cap", [] { Helper::saveCurrentCoin(1'500'000'000); }, Helper::getCurrentCoin,
         999'999'999},
        {"purse at the cap", [] { Helper::saveCurrentCoin(999'999'999); }, Helper::getCurrentCoin,
         999'999'999},
        {"purse below 0", [] { Helper::saveCurrentCoin(-20); }, Helper::getCurrentCoin, 0},
        // Numbers another program (or an edit) left in the file: read into their range, never as
        // their low 32 bits (2^63 - 1 would read as -1).
        {"stored purse 2^63 - 1", [] { store().setString("coin", "9223372036854775807"); },
         Helper::getCurrentCoin, 999'999'999},
        {"stored purse 2^32 + 5", [] { store().setInt64("coin", 4'294'967'301LL); }, Helper::getCurrentCoin,
         999'999'999},
        {"stored purse beyond 64 bits", [] { store().setString("coin", "-99999999999999999999999"); },
         Helper::getCurrentCoin, 0},
        {"stored level 2^40", [] { store().setInt64("current_level", 1LL << 40); }, Helper::getMainLevel,
         999},
        {"experience below 0", [] { Helper::saveMainExp(-30); }, Helper::getMainExp, 0},
        {"stage record below 0", [] { Helper::saveStageHighCoin(3, -8); },
         [] { return Helper::getStageHighCoin(3); }, 0},
        {"level 1200", [] { Helper::saveMainLevel(1200); }, Helper::getMainLevel, 999},
        {"level 999", [] { Helper::saveMainLevel(999); }, Helper::getMainLevel, 999},
        {"level below 0", [] { Helper::saveMainLevel(-4); }, Helper::getMainLevel, 0},
        {"stage 0", [] { Helper::saveStage(0); }, Helper::getSavedStage, 1},
        {"stage 40", [] { Helper::saveStage(40); }, Helper::getSavedStage, 15},
        {"stage 15", [] { Helper::saveStage(15); }, Helper::getSavedStage, 15},
        {"stage 7", [] { Helper::saveStage(7); }, Helper::getSavedStage, 7},
    };
    for (const ClampCase& c : cases) {
        c.write();
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
    // The level is capped on reading only: the stored value stays.
    Helper::saveMainLevel(1200);
    EXPECT_EQ(store().getInt("current_level"), 1200);
}

TEST_F(SavedStateTest, ConsentNeedsAPositiveTime) {
    const struct {
        std::int64_t time;
        bool consented;
    } cases[] = {{1, true}, {kNow, true}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        Helper::saveConsentTime(c.time);
        EXPECT_EQ(Helper::isConsented(), c.consented) << c.time;
    }
}

TEST_F(SavedStateTest, MovieClearsTheWaitOfTheMovieStage) {
    Helper::saveLastPlayDate(4, kNow);
    Helper::saveLastPlayDate(5, kNow);
    Helper::saveMovieStage(4);
    Helper::movieSucceeded();
    EXPECT_EQ(Helper::getSavedLastPlayDate(4), 0);
    EXPECT_EQ(Helper::getTimeLeft(4), 0);
    EXPECT_EQ(Helper::getSavedLastPlayDate(5), kNow);
}

} // namespace
