#pragma once

#include "app/bridge/Host.h"
#include "app/bridge/HostMethods.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class UrlOpener;

/// The host activity of the desktop player. It answers every static method the game's
/// `AppPlatform` and `AdControl` ask for, by name and descriptor (a known name with another
/// descriptor counts as missing, as on the phone), and makes each one visible: ads become
/// placeholders drawn over the game (see `DesktopOverlay`), links open in the desktop's browser,
/// and every action prints one line ("host: ...") through the print function.
///
/// What the phone's host reports later comes back through the same game functions the native
/// entry points call: a closed interstitial (`Helper::interstitialAdShown`), a reward video watched
/// to its end (`Helper::movieSucceeded`) and the remote values of `Config::remote`
/// (`Helper::processRemoteConfig`), delivered at the start of the frame after `getRemoteConfig`.
///
/// Main thread only, like the game. Install it with `Host::setCurrent`.
class DesktopHost : public Host {
public:
    struct Config {
        /// Headless: links are printed, not opened; overlays close by themselves.
        bool headless = false;
        /// Two capital letters, or empty for no answer (null).
        std::string country;
        std::string appVersion;
        std::string osVersion;
        std::string deviceName;
        std::vector<std::pair<int, std::string>> remote;
        std::set<std::string> installed;
    };

    /// A reminder as the game scheduled it.
    struct Reminder {
        int id = 0;
        std::string text;
        float delaySeconds = 0.0f;
        bool flag = false;
        int number = 0;
    };

    /// The full-screen overlays, shown one at a time in the order asked for.
    enum class Modal { Interstitial, RewardVideo, Leaderboard };

    /// Seconds a reward video plays before it counts as watched.
    static constexpr double kRewardVideoSeconds = 5.0;
    /// Seconds after which a headless run closes an interstitial or the leaderboard.
    static constexpr double kHeadlessCloseSeconds = 3.0;
    /// Seconds a copy notice stays up.
    static constexpr double kToastSeconds = 2.5;
    /// The banner's height as a share of the frame's height.
    static constexpr float kBannerShare = 0.08f;

    /// `opener` is borrowed and must outlive the host; `print` gets each action line without a
    /// line break (default: stdout).
    DesktopHost(Config config, UrlOpener& opener, std::function<void(const std::string&)> print = {});

    /// The country of a POSIX locale name ("ja_JP.UTF-8" gives "JP"); empty when it names none.
    static std::string countryFromLocale(std::string_view locale);
    /// Two letters in capitals ("jp" gives "JP"); empty for anything else.
    static std::string countryCode(std::string_view letters);

    HostResult callStatic(std::string_view name, std::string_view descriptor,
                          const std::vector<HostArg>& args) override;

    /// Call at the start of each frame, before the game's step: delivers remote values asked for.
    void beginFrame();
    /// Call once a frame with the frame's dt (seconds): advances the videos and the overlay timers.
    void update(double dt);
    /// A click (press) at `design` points. True when an overlay took it; the game must not get it.
    bool click(engine::Vec2 design);
    /// The back key's press: closes the overlay on top, as a phone's back button closes an ad or
    /// the leaderboard before the app hears it (a reward video closed so earns nothing). True when
    /// an overlay took it; the game must not get it.
    bool back();

    /// The banner's height in frame pixels: kBannerShare of the frame height, rounded.
    float bannerHeightPixels() const;
    /// Where the banner and the rectangle placeholders sit, in design points.
    engine::Rect bannerRect() const;
    engine::Rect rectangleRect() const;

    bool isBannerShown() const { return banner_; }
    bool isRectangleShown() const { return rectangle_; }
    /// The overlay on top, if any, and how long it has been up (seconds).
    const Modal* modal() const { return modals_.empty() ? nullptr : &modals_.front().kind; }
    double modalSeconds() const { return modals_.empty() ? 0.0 : modals_.front().seconds; }
    /// The copy notice being shown, or empty.
    const std::string& toast() const { return toast_; }
    const std::vector<Reminder>& reminders() const { return reminders_; }
    /// Best score per mode of the scores sent.
    const std::map<int, int>& leaderboard() const { return best_; }
    /// The leaderboard as lines ("Mode 0: 1,234").
    std::vector<std::string> leaderboardLines() const;
    bool isHeadless() const { return config_.headless; }
    /// True once the game asked to close the app.
    bool exitRequested() const { return exit_; }
    /// The tracking permission, asked only on a platform that has one: undecided until the game
    /// shows the permission dialog, which the desktop answers at once with "allowed".
    bool isTrackingDecided() const { return trackingDecided_; }

private:
    struct Shown {
        Modal kind;
        double seconds = 0.0;
    };
    using Handler = HostResult (DesktopHost::*)(const std::vector<HostArg>&);
    struct Method {
        std::string_view descriptor;
        Handler handler;
    };

    static const std::map<std::string_view, Method>& methods();
    void say(const std::string& line) const;
    void openModal(Modal kind);
    void closeModal(bool watchedToEnd);
    void openLink(const std::string& what, const std::string& url);

    HostResult doAtFirst(const std::vector<HostArg>&);
    HostResult getRemoteConfig(const std::vector<HostArg>&);
    HostResult setConsent(const std::vector<HostArg>&);
    HostResult showFooterAd(const std::vector<HostArg>&);
    HostResult hideFooterAd(const std::vector<HostArg>&);
    HostResult retryLoadFooterAd(const std::vector<HostArg>&);
    HostResult loadRectangleAd(const std::vector<HostArg>&);
    HostResult showRectangleAd(const std::vector<HostArg>&);
    HostResult hideRectangleAd(const std::vector<HostArg>&);
    HostResult isRectangleAdShown(const std::vector<HostArg>&);
    HostResult showInterstitialAd(const std::vector<HostArg>&);
    HostResult showRewardAd(const std::vector<HostArg>&);
    HostResult canShowRewardAd(const std::vector<HostArg>&);
    HostResult retryLoadRewardAd(const std::vector<HostArg>&);
    HostResult existPopupAd(const std::vector<HostArg>&);
    HostResult sendScore(const std::vector<HostArg>&);
    HostResult showLeaderBoard(const std::vector<HostArg>&);
    HostResult getOsVersionStr(const std::vector<HostArg>&);
    HostResult getAppVersion(const std::vector<HostArg>&);
    HostResult getDeviceName(const std::vector<HostArg>&);
    HostResult getUserCountry(const std::vector<HostArg>&);
    HostResult getFooterAdHeight(const std::vector<HostArg>&);
    HostResult toWebsite(const std::vector<HostArg>&);
    HostResult toApp(const std::vector<HostArg>&);
    HostResult isAlreadyInstalled(const std::vector<HostArg>&);
    HostResult scheduleLocalNotification(const std::vector<HostArg>&);
    HostResult unscheduleAllLocalNotification(const std::vector<HostArg>&);
    HostResult composeMail(const std::vector<HostArg>&);
    HostResult copyText(const std::vector<HostArg>&);
    HostResult commonShare(const std::vector<HostArg>&);
    HostResult exitApp(const std::vector<HostArg>&);
    HostResult isIdfaAvailable(const std::vector<HostArg>&);
    HostResult isATTStatusNotDetermined(const std::vector<HostArg>&);
    HostResult showATTDialog(const std::vector<HostArg>&);
    HostResult goATTSetting(const std::vector<HostArg>&);

    Config config_;
    UrlOpener& opener_;
    std::function<void(const std::string&)> print_;
    bool banner_ = false;
    bool rectangle_ = false;
    bool remotePending_ = false;
    bool exit_ = false;
    bool trackingDecided_ = false;
    std::deque<Shown> modals_;
    std::string toast_;
    double toastSeconds_ = 0.0;
    std::vector<Reminder> reminders_;
    std::map<int, int> best_;
};
