// The desktop host: every method of the game's table answered, its placeholders, links and videos.
#include "desktop/DesktopHost.h"

#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "app/bridge/HostMethods.h"

#include "desktop/UrlOpener.h"
#include "engine/core/Device.h"
#include "engine/core/View.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameData.h"

#include <gtest/gtest.h>

namespace {

// Records what would have been started instead of starting it.
class RecordingOpener : public UrlOpener {
public:
    std::vector<std::vector<std::string>> launched;
    bool works = true;

protected:
    bool launch(const std::vector<std::string>& argv) override {
        launched.push_back(argv);
        return works;
    }
};

// The game's texts in `code` ("ja" or "en"), read from the game data.
void useLanguage(const char* code) {
    ASSERT_TRUE(engine::test::addGameData());
    engine::Device::setLanguage(code);
    LocalizedStringReset();
}

class DesktopHostTest : public engine::EngineFixture {
protected:
    DesktopHost& makeHost(DesktopHost::Config config = {}) {
        host_ = std::make_unique<DesktopHost>(std::move(config), opener,
                                              [this](const std::string& line) { lines.push_back(line); });
        Host::setCurrent(host_.get());
        return *host_;
    }
    void TearDown() override {
        Host::setCurrent(nullptr);
        EngineFixture::TearDown();
        engine::Device::setLanguage("en");
        LocalizedStringReset();
    }

    // Runs `frames` host frames of exactly 1/60 s, as the headless player does.
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            host_->beginFrame();
            host_->update(kFrameSeconds);
        }
    }

    RecordingOpener opener;
    std::vector<std::string> lines;
    std::unique_ptr<DesktopHost> host_;
};

TEST_F(DesktopHostTest, BannerHeightIsEightPercentOfTheFrameAndCoversTheBottom) {
    struct Case {
        engine::Size frame, design;
        float pixels;
    };
    const Case cases[] = {
        {{640.0f, 1136.0f}, {640.0f, 1136.0f}, 91.0f}, // 90.88 rounded
        {{1080.0f, 2160.0f}, {640.0f, 1252.0f}, 173.0f},
        {{540.0f, 960.0f}, {640.0f, 1136.0f}, 77.0f},
    };
    DesktopHost& host = makeHost();
    for (const Case& c : cases) {
        setScreen(c.frame, c.design);
        EXPECT_FLOAT_EQ(AppPlatform::getFooterAdHeight(), c.pixels);
        // The placeholder's top edge sits the banner's height above the frame's bottom edge.
        engine::Rect banner = host.bannerRect();
        engine::Vec2 top = engine::View::shared().designToPixel({0.0f, banner.maxY()});
        engine::Vec2 bottom = engine::View::shared().designToPixel({0.0f, banner.minY()});
        EXPECT_NEAR(bottom.y, c.frame.height, 0.01f);
        EXPECT_NEAR(bottom.y - top.y, c.pixels, 0.01f);
    }
}

TEST_F(DesktopHostTest, PlaceholdersTakeClicksOnlyWhileShown) {
    DesktopHost& host = makeHost();
    const engine::Vec2 onBanner{320.0f, host.bannerRect().midY()};
    const engine::Vec2 onRectangle{320.0f, host.rectangleRect().midY()};
    EXPECT_FALSE(host.click(onBanner));
    EXPECT_FALSE(host.click(onRectangle));

    AdControl::showFooterAd();
    AdControl::showRectangleAd();
    EXPECT_TRUE(AdControl::isRectangleAdShown());
    EXPECT_TRUE(host.click(onBanner));
    EXPECT_TRUE(host.click(onRectangle));
    EXPECT_FALSE(host.click({320.0f, 1100.0f}));

    AdControl::hideFooterAd();
    AdControl::hideRectangleAd();
    EXPECT_FALSE(AdControl::isRectangleAdShown());
    EXPECT_FALSE(host.click(onBanner));
}

TEST_F(DesktopHostTest, AnswersEveryMethodOfTheGamesTable) {
    DesktopHost& host = makeHost({});
    for (const HostMethod& method : HostMethods::all) {
        EXPECT_TRUE(host.callStatic(method.name, method.descriptor, {}).found) << method.name;
    }
}

TEST_F(DesktopHostTest, AnswersByNameAndDescriptor) {
    DesktopHost::Config config;
    config.country = "JP";
    config.appVersion = "1.2.3";
    config.installed = {"com.example.sibling"};
    DesktopHost& host = makeHost(config);
    EXPECT_FALSE(host.callStatic("getFooterAdHeight", "()I", {}).found);
    EXPECT_FALSE(host.callStatic("noSuchMethod", "()V", {}).found);
    EXPECT_STREQ(AppPlatform::getUserCountry(), "JP");
    EXPECT_STREQ(AppPlatform::getAppVersion(), "1.2.3");
    EXPECT_TRUE(AdControl::canShowRewardAd());
    EXPECT_FALSE(AdControl::existPopupAd());
    EXPECT_TRUE(AppPlatform::isAlreadyInstalled("com.example.sibling"));
    EXPECT_FALSE(AppPlatform::isAlreadyInstalled("com.example.other"));
    EXPECT_FALSE(AppPlatform::isAlreadyInstalled(nullptr));

    makeHost();
    EXPECT_EQ(AppPlatform::getUserCountry(), nullptr);
}

TEST_F(DesktopHostTest, RemoteValuesArriveTheFrameAfterTheyAreAsked) {
    DesktopHost::Config config;
    config.remote = {{2, "Next Game"}, {1, "com.example.next"}};
    DesktopHost& host = makeHost(config);

    host.beginFrame();
    EXPECT_EQ(Helper::getNewAppName(), "") << "delivered without being asked";

    AdControl::getRemoteConfig();
    EXPECT_EQ(Helper::getNewAppName(), "") << "delivered inside the call";
    host.beginFrame();
    EXPECT_EQ(Helper::getNewAppName(), "Next Game");
    EXPECT_EQ(Helper::getNewAppId(), "com.example.next");
}

TEST_F(DesktopHostTest, TheHostsStartUpFetchesTheRemoteValuesToo) {
    DesktopHost::Config config;
    config.remote = {{2, "Next Game"}, {1, "com.example.next"}};
    DesktopHost& host = makeHost(config);
    AdControl::doAtFirst();
    EXPECT_EQ(Helper::getNewAppName(), "") << "delivered inside the call";
    host.beginFrame();
    EXPECT_EQ(Helper::getNewAppName(), "Next Game");
    EXPECT_EQ(Helper::getNewAppId(), "com.example.next");
}

TEST_F(DesktopHostTest, RemindersAreKeptUntilUnscheduled) {
    DesktopHost& host = makeHost();
    AppPlatform::unscheduleAllLocalNotification();
    AppPlatform::scheduleLocalNotification("three days", 259200.0f, false, 1, 1);
    AppPlatform::scheduleLocalNotification("two weeks", 1209600.0f, false, 1, 2);
    AppPlatform::scheduleLocalNotification("again", 60.0f, true, 4, 1);

    ASSERT_EQ(host.reminders().size(), 2u);
    EXPECT_EQ(host.reminders()[0].id, 2);
    EXPECT_EQ(host.reminders()[0].text, "two weeks");
    EXPECT_FLOAT_EQ(host.reminders()[0].delaySeconds, 1209600.0f);
    EXPECT_EQ(host.reminders()[1].id, 1);
    EXPECT_EQ(host.reminders()[1].text, "again");
    EXPECT_TRUE(host.reminders()[1].flag);
    EXPECT_EQ(host.reminders()[1].number, 4);
    EXPECT_NE(lines.back().find("2 pending"), std::string::npos) << lines.back();

    AppPlatform::unscheduleAllLocalNotification();
    EXPECT_TRUE(host.reminders().empty());
}

TEST_F(DesktopHostTest, OnlyHttpsLinksReachTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://apps.example.com/app/", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"http://apps.example.com/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {" https://example.com/", false},
        {nullptr, false},
    };
    makeHost();
    for (const Case& c : cases) {
        opener.launched.clear();
        AppPlatform::toWebsite(c.url);
        SCOPED_TRACE(c.url != nullptr ? c.url : "(null)");
        if (c.opened) {
            ASSERT_EQ(opener.launched.size(), 1u);
            EXPECT_EQ(opener.launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(opener.launched.empty());
            EXPECT_NE(lines.back().find("refused"), std::string::npos) << lines.back();
        }
    }
}

TEST_F(DesktopHostTest, HeadlessLinksAndMailArePrintedNotOpened) {
    DesktopHost::Config config;
    config.headless = true;
    makeHost(config);
    AppPlatform::toWebsite("https://apps.example.com/app/");
    EXPECT_EQ(lines.back(), "link: would open https://apps.example.com/app/");
    AppPlatform::composeMail("support@example.com", "Bug & report", "a=b\n");
    EXPECT_EQ(lines.back(),
              "mail: would open mailto:support@example.com?subject=Bug%20%26%20report&body=a%3Db%0A");
    EXPECT_TRUE(opener.launched.empty());
}

TEST_F(DesktopHostTest, MailIsOpenedAsOneEncodedArgument) {
    makeHost();
    AppPlatform::composeMail("a@b.example", "不具合", nullptr);
    ASSERT_EQ(opener.launched.size(), 1u);
    EXPECT_EQ(opener.launched[0],
              (std::vector<std::string>{"xdg-open",
                                        "mailto:a@b.example?subject=%E4%B8%8D%E5%85%B7%E5%90%88&body="}));
}

TEST_F(DesktopHostTest, ClosingAnInterstitialReportsItShown) {
    DesktopHost& host = makeHost();
    ASSERT_TRUE(Helper::canShowInterstitialAdByTime());
    AdControl::showInterstitialAd();
    ASSERT_NE(host.modal(), nullptr);
    EXPECT_EQ(*host.modal(), DesktopHost::Modal::Interstitial);
    runFrames(600);
    EXPECT_NE(host.modal(), nullptr) << "a window's interstitial waits for a click";
    EXPECT_TRUE(Helper::canShowInterstitialAdByTime());

    EXPECT_TRUE(host.click({10.0f, 10.0f}));
    EXPECT_EQ(host.modal(), nullptr);
    EXPECT_FALSE(Helper::canShowInterstitialAdByTime()) << "the last interstitial time was not stored";
}

TEST_F(DesktopHostTest, HeadlessInterstitialClosesAfterThreeSeconds) {
    DesktopHost::Config config;
    config.headless = true;
    DesktopHost& host = makeHost(config);
    AdControl::showInterstitialAd();
    runFrames(179);
    EXPECT_NE(host.modal(), nullptr);
    EXPECT_TRUE(Helper::canShowInterstitialAdByTime());
    runFrames(1);
    EXPECT_EQ(host.modal(), nullptr);
    EXPECT_FALSE(Helper::canShowInterstitialAdByTime());
}

TEST_F(DesktopHostTest, RewardVideoPaysOnlyWhenWatchedToItsEnd) {
    DesktopHost& host = makeHost();
    Helper::saveMovieStage(3);
    Helper::saveLastPlayDate(3, kStartTime);

    AdControl::showRewardAd();
    runFrames(60);
    EXPECT_TRUE(host.click({320.0f, 500.0f}));
    EXPECT_EQ(host.modal(), nullptr);
    EXPECT_EQ(Helper::getSavedLastPlayDate(3), kStartTime) << "a skipped video paid out";

    AdControl::showRewardAd();
    runFrames(299);
    EXPECT_EQ(Helper::getSavedLastPlayDate(3), kStartTime);
    runFrames(1);
    EXPECT_EQ(host.modal(), nullptr);
    EXPECT_EQ(Helper::getSavedLastPlayDate(3), 0) << "the watched video did not clear the waiting time";
}

TEST_F(DesktopHostTest, OverlaysQueueAndTheLeaderboardKeepsEachModesBest) {
    useLanguage("en");
    DesktopHost& host = makeHost();
    AppPlatform::sendScore(0, 1200);
    AppPlatform::sendScore(0, 900);
    AppPlatform::sendScore(2, 1234567);
    EXPECT_EQ(host.leaderboardLines(), (std::vector<std::string>{"Match 3: 1,200", "Match 5: 1,234,567"}));
    useLanguage("ja");
    EXPECT_EQ(host.leaderboardLines(), (std::vector<std::string>{"3つ消し: 1,200", "5つ消し: 1,234,567"}));

    AdControl::showInterstitialAd();
    AppPlatform::showLeaderBoard();
    EXPECT_EQ(lines.back(), "leaderboard: 3つ消し: 1,200; 5つ消し: 1,234,567");
    EXPECT_EQ(*host.modal(), DesktopHost::Modal::Interstitial);
    host.click({0.0f, 0.0f});
    EXPECT_EQ(*host.modal(), DesktopHost::Modal::Leaderboard);
    host.click({0.0f, 0.0f});
    EXPECT_EQ(host.modal(), nullptr);
}

TEST_F(DesktopHostTest, CopyShowsTheNoticeForAWhile) {
    DesktopHost& host = makeHost();
    AppPlatform::copyText("share me", "Copied!");
    EXPECT_EQ(host.toast(), "Copied!");
    EXPECT_NE(lines.back().find("\"share me\""), std::string::npos) << lines.back();
    runFrames(149);
    EXPECT_EQ(host.toast(), "Copied!");
    runFrames(1);
    EXPECT_EQ(host.toast(), "");
}

// A link the desktop cannot open, and a share with no share sheet, are told in the game's
// language, as the clipboard's notice is.
TEST_F(DesktopHostTest, ALinkThatCannotBeOpenedAndAShareAreNoticed) {
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        DesktopHost& host = makeHost();
        opener.works = true;
        AppPlatform::toWebsite("https://example.com/");
        EXPECT_EQ(host.toast(), "");
        opener.works = false;
        AppPlatform::toWebsite("https://example.com/");
        EXPECT_EQ(host.toast(), LocalizedString("desk_link_failed", ""));
        EXPECT_STRNE(LocalizedString("desk_link_failed", ""), "desk_link_failed");
        runFrames(150);
        EXPECT_EQ(host.toast(), "");
        AppPlatform::commonShare("a text to share", "");
        EXPECT_TRUE(host.toast() == LocalizedString("desk_share_copied", "") ||
                    host.toast() == LocalizedString("desk_share_printed", ""))
            << host.toast();
    }
}

TEST_F(DesktopHostTest, ExitAppAsksThePlayerToClose) {
    DesktopHost& host = makeHost();
    EXPECT_FALSE(host.exitRequested());
    AppPlatform::exitApp();
    EXPECT_TRUE(host.exitRequested());
}

// Off Android the tracking permission is the host's: undecided until the dialog is shown once.
TEST_F(DesktopHostTest, TrackingPermissionIsDecidedByItsDialog) {
    engine::Device::setPlatform("ios");
    DesktopHost& host = makeHost();
    EXPECT_FALSE(AppPlatform::isIdfaAvailable());
    EXPECT_TRUE(AppPlatform::isATTStatusNotDetermined());
    AppPlatform::goATTSetting();
    EXPECT_FALSE(host.isTrackingDecided());
    AppPlatform::showATTDialog();
    EXPECT_TRUE(host.isTrackingDecided());
    EXPECT_TRUE(AppPlatform::isIdfaAvailable());
    EXPECT_FALSE(AppPlatform::isATTStatusNotDetermined());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("allowed"), std::string::npos) << lines[1];
}

} // namespace

namespace {

TEST(DesktopHostCountry, ComesFromTheLocalesTerritory) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "JP"},
        {"en_GB", "GB"},
        {"de_at@euro", "AT"},
        {"fr_FR.ISO-8859-1@euro", "FR"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"en_001.UTF-8", ""},
        {"", ""},
        {"es_E1", ""},
    };
    for (const auto& [locale, country] : cases) {
        EXPECT_EQ(DesktopHost::countryFromLocale(locale), country) << locale;
    }
}

} // namespace
