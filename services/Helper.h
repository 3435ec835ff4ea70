#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/io/SettingsStore.h"
#include "services/ItemInfo.h"

namespace engine {
class Touch;
}

/// The game's shared services: saved state, tables and progression rules, layout measures and
/// formatting, sound, remote values and ad pacing, the catalogue of sibling apps and the consent
/// region. Static operations only; no instance and no state of its own (everything that lasts is in
/// the settings store, which only Helper touches). Every call belongs to the engine's main thread.
///
/// Setters write the store and flush it before they return (inside a `Helper::Batch`, when the
/// batch ends). Times are whole seconds since 1970, kept as 64-bit values in the store. Numbers
/// read back outside their range (a negative purse, a level above the cap) are clamped into it.
class Helper {
public:
    Helper() = delete;

    /// Everything one event changes (a banked round, a purchase, a grant, a reward): the setters
    /// called while it lives are written to the store in one transaction when it ends, so a kill
    /// or a power cut keeps all of the old values or all of the new. Getters give the new values
    /// at once. Batches nest; the outermost one writes.
    class Batch {
    public:
        Batch();
        /// Ends the batch now: true when what it set is durable (false for a nested one).
        bool end() { return batch_.end(); }

    private:
        engine::SettingsStore::Batch batch_;
    };

    // Saved state: tracking permission and platform dialogs.

    /// Launch counter between tracking-permission requests ("tracking_cnt", default 10; -1 = never).
    static int getCurrentTracking();
    static void saveCurrentTracking(int count);
    /// The tracking-permission screen has not been shown yet ("first_track", default true).
    static bool isFirstTracking();
    static void setFirstTracking(bool first);
    /// The platform's own tracking dialog has been requested ("att_shown", default false).
    static bool isAttDialogShown();
    static void setAttDialogShown(bool shown);

    // Saved state: the maker's newest app as announced by remote configuration.

    /// Package identifier ("new_app_id", default "-": none announced).
    static std::string getNewAppId();
    static void saveNewAppId(const char* packageId);
    /// Display name ("new_app_name", default empty).
    static std::string getNewAppName();
    static void saveNewAppName(const char* name);
    /// The new mark on the title screen's other-games button ("new_app_web", default false).
    static bool shouldCheckNewAppAtWeb();
    static void setCheckNewAppAtWeb(bool check);
    /// The new-app notice is due ("new_app_store", default false).
    static bool shouldCheckNewAppAtStore();
    static void setCheckNewAppAtStore(bool check);

    // Saved state: consent, host flag, help hints, first plays.

    /// When the player agreed to the privacy policy ("consent_time", seconds, default 0 = not yet).
    static std::int64_t getConsentTime();
    static void saveConsentTime(std::int64_t secondsSince1970);
    /// True when the consent time is greater than 0.
    static bool isConsented();
    /// A flag the host activity keeps here through two entry points ("no_more_login", default false).
    static bool getNoMoreLogin();
    static void setNoMoreLogin(bool value);
    /// Counts "play_cnt_<number>" up to 3: true (and one more counted) for the first three calls of
    /// a number, false afterwards. The number is the mode index, or 99 for the action stage.
    static bool needHelp(int number);
    /// True until `finishFirstPlay(kind)` ("first_play_cnt_<kind>": 0 = puzzle, 1 = action stage).
    static bool isFirstPlay(int kind);
    static void finishFirstPlay(int kind);

    // Saved state: action stages.

    /// The stage whose waiting time a reward video will clear ("movie_stage", default 1).
    static int getMovieStage();
    static void saveMovieStage(int stage);
    /// A reward video was watched to its end: clears the waiting time of the movie stage.
    static void movieSucceeded();
    /// When the stage was last started ("last_play_<stage>", seconds, default 0 = no waiting).
    static std::int64_t getSavedLastPlayDate(int stage);
    static void saveLastPlayDate(int stage, std::int64_t secondsSince1970);
    /// Steer the runner by tilting instead of buttons ("tilt_to_move", default false).
    static bool isTiltToMove();
    static void setTiltToMove(bool tilt);
    /// The stage last shown on stage selection ("current_stage", default 1), read back clamped to
    /// 1 .. getMaxStage().
    static int getSavedStage();
    static void saveStage(int stage);
    /// Most coins taken in one round of a stage ("stage_highcoin_<stage>", default 0). The setter
    /// writes unconditionally; comparing with the old best is the caller's job.
    static int getStageHighCoin(int stage);
    static void saveStageHighCoin(int stage, int coins);

    // Saved state: profile.

    /// The main level ("current_level", default 0), read back as 0 .. getMaxLevelForMain().
    static int getMainLevel();
    static void saveMainLevel(int level);
    /// Experience gathered within the current level ("current_exp", default 0; never below 0).
    static int getMainExp();
    static void saveMainExp(int exp);
    /// The purse ("coin", default 0); written as at most 999,999,999, read back as 0 .. 999,999,999.
    static int getCurrentCoin();
    static void saveCurrentCoin(int coins);
    /// The mode's high score ("highscore_3/4/5"; mode 0, 1, anything else), or 0 when the stored
    /// hash does not match calcHash(score, mode). A stored value of 0 or less reads as 0, unchecked.
    static int getSavedHighScore(int mode);
    static void saveHighScore(int score, int mode);
    /// The stored high-score hash of a mode ("highscore_hash_3/4/5", default 0).
    static int getSavedHighScoreHash(int mode);
    static void saveHighScoreHash(int hash, int mode);
    /// The one formula that signs a high score: deterministic, depends on both arguments and on a
    /// key fixed at build time.
    static int calcHash(int score, int mode);

    // Saved state: launches, version, review, played siblings, sound switches.

    /// The app version that ran last ("version", default "-": never ran).
    static std::string getCurrentVersion();
    static void saveCurrentVersion(const char* version);
    /// Launch counter between review requests ("review", default 0; -1 = never ask again).
    static int getCurrentReview();
    static void saveCurrentReview(int count);
    /// The player has opened this sibling app from the game ("play_<appKey>", default false).
    static bool isPlayed(std::string_view appKey);
    static void setPlayed(std::string_view appKey);
    /// Music switched off ("mute_me", default false).
    static bool checkMuteMe();
    static void setMuteMe(bool mute);
    /// Sound effects switched off ("mute_se", default false).
    static bool checkMuteSe();
    static void setMuteSe(bool mute);

    // Tables and progression.

    /// Localised name of a mode: 0 groups of 3, 1 groups of 4, anything else groups of 5. The text
    /// is the caller's to use at once (see LocalizedString).
    static const char* getModeName(int mode);
    /// 5 for mode 1, 20 for mode 2, 0 otherwise.
    static int getModeUnlockLevel(int mode);
    /// Item 0 .. 6 by index; any other index gives item 7.
    static ItemInfo getItemInfo(int index);
    static int getItemInfoNum();
    static int getMaxStage();
    /// Main level from which a stage opens; 0 outside 4 .. 15.
    static int getStageUnlockLevel(int stage);
    /// Waiting time after a round of a stage, in seconds; 0 outside 1 .. 15.
    static int getStageRecoverSecond(int stage);
    /// Length of an action round, seconds.
    static float getStagePlayTime(int stage);
    /// Coins paid once for opening a sibling app from the game.
    static int getPlayBonusCoin();
    static int getMaxLevelForMain();
    /// Experience needed to rise from `level` to the next one.
    static int getMaxExpForMain(int level);
    /// Seconds the stage must still wait before it can be played again. A last start in the future
    /// (clock set back) is moved to now, and the full waiting time is given.
    static int getTimeLeft(int stage);

    // Layout measures (design points unless said).

    /// Frame height / frame width in pixels.
    static float getHeightByWidth();
    /// Height in pixels of one bar above and below the design area (0 when none).
    static float getUpDownBlackHeight();
    /// Width in pixels of one bar at the sides (0 when none).
    static float getRightLeftBlackWidth();
    /// A length in frame pixels as design points.
    static float getDesignSize(float pixels);
    /// The bottom blank covered by the banner and the safe area; asks the host on every call.
    static float getDownBlank();
    static float getHeaderH();
    static float getFooterButtonAreaH();
    static float getRealFooterH();
    static float getScrollKnobH();
    static float getScrollbarUpSpan();
    /// The font file every label uses.
    static const char* getFontToUse();
    /// A touch's location in design coordinates (origin bottom-left of the design area, y up).
    static engine::Vec2 locationFromTouch(const engine::Touch& touch);

    // Formatting and addresses.

    /// A duration as clock text: 0 -> "00:00", 3661 -> "01:01:01".
    static std::string addColon(int seconds);
    /// A whole number with thousands separators: 1234567 -> "1,234,567".
    static std::string addConma(int n);
    /// Pieces of `text` between separators, read as a line reader reads lines.
    static std::vector<std::string> split(std::string_view text, char separator);
    /// The store's web page of an app, in the language of the localisation file.
    static std::string getAppStoreURLWithId(const char* packageId);
    /// This app's own package identifier.
    static std::string getAppStoreId();
    /// The maker's page listing its apps.
    static std::string getRecommendedAppURL();
    /// The maker's privacy policy page.
    static std::string getPrivacyPolicyURL();
    /// The maker's share page for this game.
    static std::string getShareURL();
    /// The maker's support mail address.
    static std::string getMailAddress();

    // Sound. Music is skipped while switched off; effects read their switch at every call.

    static void playPuzzleBGM();
    static void playActionBGM();
    static void playMenuBGM();
    /// Lets the menu music be opened ahead of the `playMenuBGM` soon to come (see
    /// `AudioEngine::openMusicAhead`); plays nothing, whatever the switch.
    static void openMenuBGMAhead();
    static void stopBGM();
    static void pauseBGM();
    static void resumeBGM();
    static void playJump1();
    static void playGravity();
    static void playCoinP();
    /// The coin effect unless `muted`; the switch is not read here.
    static void playCoinPwithMute(bool muted);
    static void playStar();
    static void playDead();
    static void playCountdown();
    static void playLastcountdown();
    static void playCountdownend();
    static void playButton();
    static void playSelect();
    static void playRunner();
    /// "ogg/delete<n>.ogg" with n limited to 1 .. 28.
    static void playDelete(int n);
    static void playBomb();
    static void playThunder();
    /// Every effect file above, the 28 numbered ones last (the startup screen's order).
    static std::vector<std::string> effectFiles();
    /// Preloads every effect file, in that order.
    static void preloadEffects();
    /// Lets the effect files start decoding before they are preloaded (see
    /// `AudioEngine::decodeAhead`).
    static void decodeEffectsAhead();
    /// Lets the effects still decoding finish beside the frames to come: every one is ready (or
    /// named as a fault) in the step that ends `seconds` after the start of this one, as a scene
    /// fade of that length does, waiting there for any still decoding. During a step only.
    static void finishEffectsWithin(float seconds);

    // Remote values and interstitial pacing.

    /// One remote value from the host: kind 1 the new app identifier, 2 its name, others ignored.
    static void processRemoteConfig(int kind, const char* text);
    /// The host showed an interstitial: remembers the time.
    static void interstitialAdShown();
    /// At most one interstitial every 200 s (a clock set back allows one at once).
    static bool canShowInterstitialAdByTime();

    // Catalogue of the maker's other apps.

    /// Entries of five texts: icon file, display name, package identifier, played key, other
    /// store's number. Built afresh on every call.
    static std::vector<std::vector<std::string>> getIconInfos();
    /// Catalogue entries whose played mark is not set.
    static int howManyCanGetBounus();

    // Consent region.

    /// The host's country is one of the consent region's codes (case-sensitive).
    static bool isEEA();
};
