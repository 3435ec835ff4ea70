// The desktop's host activity: every static method the game asks for, answered and made visible.
#include "desktop/DesktopHost.h"

#include "desktop/UrlOpener.h"
#include "engine/core/View.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

namespace {

// Seconds compared with a little slack: a headless run adds 1/60 s in single precision each
// frame, and 180 such steps must count as the 3 s they stand for.
constexpr double kSlack = 1e-4;

HostResult none() {
    return {true, std::monostate{}};
}
HostResult answer(bool value) {
    return {true, value};
}
HostResult answer(float value) {
    return {true, value};
}
HostResult answer(HostText value) {
    return {true, std::move(value)};
}

// The game's bridge passes arguments in descriptor order; a kind that does not match reads as
// the zero value, as a null string does.
template <typename T> T arg(const std::vector<HostArg>& args, std::size_t i) {
    if (i < args.size()) {
        if (const T* value = std::get_if<T>(&args[i])) {
            return *value;
        }
    }
    return T{};
}

HostText text(const std::vector<HostArg>& args, std::size_t i) {
    return arg<HostText>(args, i);
}

std::string shown(const HostText& value) {
    return value ? "\"" + *value + "\"" : std::string("(null)");
}

std::string withThousands(int value) {
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[i]);
    }
    return value < 0 ? "-" + out : out;
}

std::string describeDelay(float seconds) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f s (%.1f days)", static_cast<double>(seconds),
                  static_cast<double>(seconds) / 86400.0);
    return buffer;
}

} // namespace

DesktopHost::DesktopHost(Config config, UrlOpener& opener, std::function<void(const std::string&)> print)
    : config_(std::move(config)), opener_(opener), print_(std::move(print)) {}

std::string DesktopHost::countryFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) {
        return {};
    }
    std::string_view territory = locale.substr(underscore + 1);
    return countryCode(territory.substr(0, territory.find_first_of(".@")));
}

std::string DesktopHost::countryCode(std::string_view letters) {
    std::string code;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c < 'A' || c > 'Z') {
            return {};
        }
        code.push_back(c);
    }
    return code.size() == 2 ? code : std::string();
}

// The desktop host answers every method of the game's one table, with that table's descriptors.
const std::map<std::string_view, DesktopHost::Method>& DesktopHost::methods() {
    static const std::pair<HostMethod, Handler> handlers[]{
        {HostMethods::doAtFirst, &DesktopHost::doAtFirst},
        {HostMethods::getRemoteConfig, &DesktopHost::getRemoteConfig},
        {HostMethods::setConsent, &DesktopHost::setConsent},
        {HostMethods::showFooterAd, &DesktopHost::showFooterAd},
        {HostMethods::hideFooterAd, &DesktopHost::hideFooterAd},
        {HostMethods::retryLoadFooterAd, &DesktopHost::retryLoadFooterAd},
        {HostMethods::loadRectangleAd, &DesktopHost::loadRectangleAd},
        {HostMethods::showRectangleAd, &DesktopHost::showRectangleAd},
        {HostMethods::hideRectangleAd, &DesktopHost::hideRectangleAd},
        {HostMethods::isRectangleAdShown, &DesktopHost::isRectangleAdShown},
        {HostMethods::showInterstitialAd, &DesktopHost::showInterstitialAd},
        {HostMethods::showRewardAd, &DesktopHost::showRewardAd},
        {HostMethods::canShowRewardAd, &DesktopHost::canShowRewardAd},
        {HostMethods::retryLoadRewardAd, &DesktopHost::retryLoadRewardAd},
        {HostMethods::existPopupAd, &DesktopHost::existPopupAd},
        {HostMethods::sendScore, &DesktopHost::sendScore},
        {HostMethods::showLeaderBoard, &DesktopHost::showLeaderBoard},
        {HostMethods::getOsVersionStr, &DesktopHost::getOsVersionStr},
        {HostMethods::getAppVersion, &DesktopHost::getAppVersion},
        {HostMethods::getDeviceName, &DesktopHost::getDeviceName},
        {HostMethods::getUserCountry, &DesktopHost::getUserCountry},
        {HostMethods::getFooterAdHeight, &DesktopHost::getFooterAdHeight},
        {HostMethods::toWebsite, &DesktopHost::toWebsite},
        {HostMethods::toApp, &DesktopHost::toApp},
        {HostMethods::isAlreadyInstalled, &DesktopHost::isAlreadyInstalled},
        {HostMethods::scheduleLocalNotification, &DesktopHost::scheduleLocalNotification},
        {HostMethods::unscheduleAllLocalNotification, &DesktopHost::unscheduleAllLocalNotification},
        {HostMethods::composeMail, &DesktopHost::composeMail},
        {HostMethods::copyText, &DesktopHost::copyText},
        {HostMethods::commonShare, &DesktopHost::commonShare},
        {HostMethods::exitApp, &DesktopHost::exitApp},
        {HostMethods::isIdfaAvailable, &DesktopHost::isIdfaAvailable},
        {HostMethods::isATTStatusNotDetermined, &DesktopHost::isATTStatusNotDetermined},
        {HostMethods::showATTDialog, &DesktopHost::showATTDialog},
        {HostMethods::goATTSetting, &DesktopHost::goATTSetting},
    };
    static const std::map<std::string_view, Method> table = [] {
        std::map<std::string_view, Method> byName;
        for (const auto& [method, handler] : handlers) {
            byName[method.name] = {method.descriptor, handler};
        }
        return byName;
    }();
    return table;
}

HostResult DesktopHost::callStatic(std::string_view name, std::string_view descriptor,
                                   const std::vector<HostArg>& args) {
    auto found = methods().find(name);
    if (found == methods().end() || descriptor != found->second.descriptor) {
        say("no method " + std::string(name) + " " + std::string(descriptor));
        return {};
    }
    return (this->*found->second.handler)(args);
}

void DesktopHost::say(const std::string& line) const {
    if (print_) {
        print_(line);
    } else {
        std::printf("host: %s\n", line.c_str());
        std::fflush(stdout);
    }
}

void DesktopHost::beginFrame() {
    if (!remotePending_) {
        return;
    }
    remotePending_ = false;
    for (const auto& [kind, value] : config_.remote) {
        say("remote config " + std::to_string(kind) + " = \"" + value + "\"");
        Helper::processRemoteConfig(kind, value.c_str());
    }
}

void DesktopHost::update(double dt) {
    if (!toast_.empty()) {
        toastSeconds_ += dt;
        if (toastSeconds_ + kSlack >= kToastSeconds) {
            toast_.clear();
        }
    }
    opener_.reap();
    if (modals_.empty()) {
        return;
    }
    Shown& top = modals_.front();
    top.seconds += dt;
    if (top.kind == Modal::RewardVideo) {
        if (top.seconds + kSlack >= kRewardVideoSeconds) {
            closeModal(true);
        }
    } else if (config_.headless && top.seconds + kSlack >= kHeadlessCloseSeconds) {
        closeModal(true);
    }
}

bool DesktopHost::click(engine::Vec2 design) {
    if (!modals_.empty()) {
        closeModal(false);
        return true;
    }
    if (rectangle_ && rectangleRect().containsPoint(design)) {
        say("rectangle ad clicked");
        return true;
    }
    if (banner_ && bannerRect().containsPoint(design)) {
        say("banner ad clicked");
        return true;
    }
    return false;
}

bool DesktopHost::back() {
    if (modals_.empty()) {
        return false;
    }
    closeModal(false);
    return true;
}

void DesktopHost::openModal(Modal kind) {
    modals_.push_back({kind, 0.0});
}

// `finished`: closed by its timer rather than by a click. Only a reward video cares: a click
// before its end skips it, and a skipped video earns nothing.
void DesktopHost::closeModal(bool finished) {
    Modal kind = modals_.front().kind;
    double seconds = modals_.front().seconds;
    modals_.pop_front();
    switch (kind) {
    case Modal::Interstitial:
        say("interstitial closed");
        Helper::interstitialAdShown();
        break;
    case Modal::RewardVideo:
        if (finished || seconds + kSlack >= kRewardVideoSeconds) {
            say("reward video watched to its end");
            Helper::movieSucceeded();
        } else {
            say("reward video skipped: no reward");
        }
        break;
    case Modal::Leaderboard:
        say("leaderboard closed");
        break;
    }
}

float DesktopHost::bannerHeightPixels() const {
    return std::round(engine::View::shared().frameSize().height * kBannerShare);
}

engine::Rect DesktopHost::bannerRect() const {
    // The banner hangs from the bottom edge of the frame, which lies below the design area when
    // the view has bars; only the part above the bar covers the game.
    const engine::View& view = engine::View::shared();
    const engine::Size frame = view.frameSize();
    const engine::Vec2 bottomLeft = view.pixelToDesign({0.0f, frame.height});
    const engine::Vec2 topLeft = view.pixelToDesign({0.0f, frame.height - bannerHeightPixels()});
    return {0.0f, bottomLeft.y, view.designSize().width, topLeft.y - bottomLeft.y};
}

engine::Rect DesktopHost::rectangleRect() const {
    // A medium rectangle (300 x 250 on the phone) across three quarters of the width, its foot 40
    // points above the middle: the free space the screens leave it, above the pause panel's buttons
    // (which reach 300 points up), the resume panel's button and the result screens' score lines
    // (which start 450 points up).
    const engine::Size design = engine::View::shared().designSize();
    const float width = design.width * 0.75f;
    const float height = width * 250.0f / 300.0f;
    return {(design.width - width) * 0.5f, design.height * 0.5f + 40.0f, width, height};
}

std::vector<std::string> DesktopHost::leaderboardLines() const {
    std::vector<std::string> lines;
    for (const auto& [mode, score] : best_) {
        lines.push_back(std::string(Helper::getModeName(mode)) + ": " + withThousands(score));
    }
    return lines;
}

void DesktopHost::openLink(const std::string& what, const std::string& url) {
    if (config_.headless) {
        say(what + ": would open " + url);
    } else if (opener_.open(url)) {
        say(what + ": opened " + url + " with " + opener_.program());
    } else {
        say(what + ": could not open " + url);
        toast_ = LocalizedString("desk_link_failed", "リンクを開けませんでした");
        toastSeconds_ = 0.0;
    }
}

HostResult DesktopHost::doAtFirst(const std::vector<HostArg>&) {
    say("ads started (doAtFirst)");
    // A phone's host fetches its remote configuration when it starts, too; the game itself asks
    // only on each return to the foreground. So the values given reach a first launch's title.
    if (!config_.remote.empty()) {
        say("remote config fetched at start: " + std::to_string(config_.remote.size()) +
            " value(s) next frame");
        remotePending_ = true;
    }
    return none();
}

HostResult DesktopHost::getRemoteConfig(const std::vector<HostArg>&) {
    say("remote config asked: " + std::to_string(config_.remote.size()) + " value(s) next frame");
    remotePending_ = true;
    return none();
}

HostResult DesktopHost::setConsent(const std::vector<HostArg>&) {
    say("ad consent given");
    return none();
}

HostResult DesktopHost::showFooterAd(const std::vector<HostArg>&) {
    banner_ = true;
    say("banner shown");
    return none();
}

HostResult DesktopHost::hideFooterAd(const std::vector<HostArg>&) {
    banner_ = false;
    say("banner hidden");
    return none();
}

HostResult DesktopHost::retryLoadFooterAd(const std::vector<HostArg>&) {
    say("banner reloaded");
    return none();
}

HostResult DesktopHost::loadRectangleAd(const std::vector<HostArg>&) {
    say("rectangle loaded");
    return none();
}

HostResult DesktopHost::showRectangleAd(const std::vector<HostArg>&) {
    rectangle_ = true;
    say("rectangle shown");
    return none();
}

HostResult DesktopHost::hideRectangleAd(const std::vector<HostArg>&) {
    rectangle_ = false;
    say("rectangle hidden");
    return none();
}

HostResult DesktopHost::isRectangleAdShown(const std::vector<HostArg>&) {
    return answer(rectangle_);
}

HostResult DesktopHost::showInterstitialAd(const std::vector<HostArg>&) {
    openModal(Modal::Interstitial);
    say(config_.headless ? "interstitial shown (closes after 3 s)" : "interstitial shown (click to close)");
    return none();
}

HostResult DesktopHost::showRewardAd(const std::vector<HostArg>&) {
    openModal(Modal::RewardVideo);
    say("reward video playing (5 s; a click skips it)");
    return none();
}

HostResult DesktopHost::canShowRewardAd(const std::vector<HostArg>&) {
    return answer(true);
}

HostResult DesktopHost::retryLoadRewardAd(const std::vector<HostArg>&) {
    say("reward video reloaded");
    return none();
}

HostResult DesktopHost::existPopupAd(const std::vector<HostArg>&) {
    return answer(false);
}

HostResult DesktopHost::sendScore(const std::vector<HostArg>& args) {
    const int mode = arg<std::int32_t>(args, 0);
    const int score = arg<std::int32_t>(args, 1);
    auto [at, added] = best_.try_emplace(mode, score);
    if (!added && score > at->second) {
        at->second = score;
    }
    say("score " + withThousands(score) + " sent for mode " + std::to_string(mode) + " (best " +
        withThousands(at->second) + ")");
    return none();
}

HostResult DesktopHost::showLeaderBoard(const std::vector<HostArg>&) {
    std::string list;
    for (const std::string& line : leaderboardLines()) {
        list += (list.empty() ? "" : "; ") + line;
    }
    say("leaderboard: " + (list.empty() ? std::string("no scores yet") : list));
    openModal(Modal::Leaderboard);
    return none();
}

HostResult DesktopHost::getOsVersionStr(const std::vector<HostArg>&) {
    return answer(HostText(config_.osVersion));
}

HostResult DesktopHost::getAppVersion(const std::vector<HostArg>&) {
    return answer(HostText(config_.appVersion));
}

HostResult DesktopHost::getDeviceName(const std::vector<HostArg>&) {
    return answer(HostText(config_.deviceName));
}

HostResult DesktopHost::getUserCountry(const std::vector<HostArg>&) {
    return answer(config_.country.empty() ? HostText{} : HostText(config_.country));
}

HostResult DesktopHost::getFooterAdHeight(const std::vector<HostArg>&) {
    return answer(bannerHeightPixels());
}

HostResult DesktopHost::toWebsite(const std::vector<HostArg>& args) {
    const HostText url = text(args, 0);
    if (!url || !UrlOpener::isAllowedWebLink(*url)) {
        say("link refused (only https links are opened): " + shown(url));
        return none();
    }
    openLink("link", *url);
    return none();
}

HostResult DesktopHost::toApp(const std::vector<HostArg>& args) {
    const HostText id = text(args, 0);
    const bool installed = id && config_.installed.count(*id) > 0;
    // A desktop cannot start a phone app; saying which one would start is what it can show.
    say("start app " + shown(id) + (installed ? ": would start it" : ": not installed"));
    return none();
}

HostResult DesktopHost::isAlreadyInstalled(const std::vector<HostArg>& args) {
    const HostText id = text(args, 0);
    return answer(id && config_.installed.count(*id) > 0);
}

HostResult DesktopHost::scheduleLocalNotification(const std::vector<HostArg>& args) {
    Reminder reminder{arg<std::int32_t>(args, 4), text(args, 0).value_or(""), arg<float>(args, 1),
                      arg<bool>(args, 2), arg<std::int32_t>(args, 3)};
    // A reminder replaces a pending one with the same id, as the phone's notifications do.
    std::erase_if(reminders_, [&](const Reminder& r) { return r.id == reminder.id; });
    reminders_.push_back(reminder);
    say("reminder " + std::to_string(reminder.id) + " in " + describeDelay(reminder.delaySeconds) + ": \"" +
        reminder.text + "\" (" + std::to_string(reminders_.size()) + " pending)");
    return none();
}

HostResult DesktopHost::unscheduleAllLocalNotification(const std::vector<HostArg>&) {
    say("reminders cleared (" + std::to_string(reminders_.size()) + " were pending)");
    reminders_.clear();
    return none();
}

HostResult DesktopHost::composeMail(const std::vector<HostArg>& args) {
    const HostText to = text(args, 0);
    const HostText subject = text(args, 1);
    const HostText body = text(args, 2);
    say("mail to " + shown(to) + ", subject " + shown(subject) + ", body " + shown(body));
    openLink("mail", UrlOpener::mailtoUrl(to ? to->c_str() : nullptr, subject ? subject->c_str() : nullptr,
                                          body ? body->c_str() : nullptr));
    return none();
}

HostResult DesktopHost::copyText(const std::vector<HostArg>& args) {
    const HostText copied = text(args, 0);
    const HostText notice = text(args, 1);
    const bool onClipboard = copied && SDL_SetClipboardText(copied->c_str()) == 0;
    say(std::string(onClipboard ? "copied to the clipboard: " : "clipboard not available, text: ") +
        shown(copied) + ", notice " + shown(notice));
    toast_ = notice.value_or("");
    toastSeconds_ = 0.0;
    return none();
}

HostResult DesktopHost::commonShare(const std::vector<HostArg>& args) {
    const HostText shared = text(args, 0);
    const HostText image = text(args, 1);
    // The desktop has no share sheet: the text goes to the clipboard, to be pasted where the
    // player shares, and to the terminal.
    const bool onClipboard = shared && SDL_SetClipboardText(shared->c_str()) == 0;
    say("share " + shown(shared) + (image ? " with image " + *image : std::string()));
    toast_ = onClipboard
                 ? LocalizedString("desk_share_copied", "シェアする文をクリップボードにコピーしました")
                 : LocalizedString("desk_share_printed", "シェアする文はターミナルに表示しました");
    toastSeconds_ = 0.0;
    return none();
}

HostResult DesktopHost::exitApp(const std::vector<HostArg>&) {
    say("exit asked");
    exit_ = true;
    return none();
}

HostResult DesktopHost::isIdfaAvailable(const std::vector<HostArg>&) {
    return answer(trackingDecided_);
}

HostResult DesktopHost::isATTStatusNotDetermined(const std::vector<HostArg>&) {
    return answer(!trackingDecided_);
}

HostResult DesktopHost::showATTDialog(const std::vector<HostArg>&) {
    say(trackingDecided_ ? "tracking permission dialog (already decided)"
                         : "tracking permission dialog: allowed");
    trackingDecided_ = true;
    return none();
}

HostResult DesktopHost::goATTSetting(const std::vector<HostArg>&) {
    say("the app's settings page (tracking permission)");
    return none();
}
