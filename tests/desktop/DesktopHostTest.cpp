#include "desktop/DesktopHost.h"

#include "desktop/UrlOpener.h"
#include "engine/core/View.h"
#include "services/Helper.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Records what would have been started instead of starting it.
class RecordingOpener : public UrlOpener {
public:
    std::vector<std::vector<std::string>> launched;

protected:
    bool launch(const std::vector<std::string>& argv) override {
        launched.push_back(argv);
        return true;
    }
};

class DesktopHostTest : public engine::EngineFixture {
protected:
    DesktopHost& makeHost(DesktopHost::Config config = {}) {
        host_ = std::make_unique<DesktopHost>(std::move(config), opener,
                                              [this](const std::string& line) { lines.push_back(line); });
        return *host_;
    }

    HostResult call(std::string_view name, std::string_view descriptor, std::vector<HostArg> args = {}) {
        return host_->callStatic(name, descriptor, args);
    }
    void callVoid(std::string_view name) { EXPECT_TRUE(call(name, "()V").found) << name; }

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
        HostResult result = call("getFooterAdHeight", "()F");
        ASSERT_TRUE(result.found);
        EXPECT_FLOAT_EQ(std::get<float>(result.value), c.pixels);
        // The rectangle's top edge sits the banner's height above the frame's bottom edge.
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

    callVoid("showFooterAd");
    callVoid("showRectangleAd");
    EXPECT_TRUE(std::get<bool>(call("isRectangleAdShown", "()Z").value));
    EXPECT_TRUE(host.click(onBanner));
    EXPECT_TRUE(host.click(onRectangle));
    EXPECT_FALSE(host.click({320.0f, 1100.0f}));

    callVoid("hideFooterAd");
    callVoid("hideRectangleAd");
    EXPECT_FALSE(std::get<bool>(call("isRectangleAdShown", "()Z").value));
    EXPECT_FALSE(host.click(onBanner));
}

TEST_F(DesktopHostTest, AnswersByNameAndDescriptor) {
    DesktopHost::Config config;
    config.country = "JP";
    config.appVersion = "1.2.3";
    config.installed = {"com.example.sibling"};
    makeHost(config);
    EXPECT_FALSE(call("getFooterAdHeight", "()I").found);
    EXPECT_FALSE(call("noSuchMethod", "()V").found);
    EXPECT_EQ(std::get<HostText>(call("getUserCountry", "()Ljava/lang/String;").value), "JP");
    EXPECT_EQ(std::get<HostText>(call("getAppVersion", "()Ljava/lang/String;").value), "1.2.3");
    EXPECT_TRUE(std::get<bool>(call("canShowRewardAd", "()Z").value));
    EXPECT_FALSE(std::get<bool>(call("existPopupAd", "()Z").value));
    const char* installed = "(Ljava/lang/String;)Z";
    EXPECT_TRUE(
        std::get<bool>(call("isAlreadyInstalled", installed, {HostText("com.example.sibling")}).value));
    EXPECT_FALSE(
        std::get<bool>(call("isAlreadyInstalled", installed, {HostText("com.example.other")}).value));
    EXPECT_FALSE(std::get<bool>(call("isAlreadyInstalled", installed, {HostText()}).value));

    makeHost();
    EXPECT_EQ(std::get<HostText>(call("getUserCountry", "()Ljava/lang/String;").value), std::nullopt);
}

TEST_F(DesktopHostTest, RemoteValuesArriveTheFrameAfterTheyAreAsked) {
    DesktopHost::Config config;
    config.remote = {{2, "Next Game"}, {1, "com.example.next"}};
    DesktopHost& host = makeHost(config);

    host.beginFrame();
    EXPECT_EQ(Helper::getNewAppName(), "") << "delivered without being asked";

    callVoid("getRemoteConfig");
    EXPECT_EQ(Helper::getNewAppName(), "") << "delivered inside the call";
    host.beginFrame();
    EXPECT_EQ(Helper::getNewAppName(), "Next Game");
    EXPECT_EQ(Helper::getNewAppId(), "com.example.next");
}

TEST_F(DesktopHostTest, RemindersAreKeptUntilUnscheduled) {
    DesktopHost& host = makeHost();
    const char* schedule = "(Ljava/lang/String;FZII)V";
    call("unscheduleAllLocalNotification", "()V");
    call("scheduleLocalNotification", schedule, {HostText("three days"), 259200.0f, false, 1, 1});
    call("scheduleLocalNotification", schedule, {HostText("two weeks"), 1209600.0f, false, 1, 2});
    call("scheduleLocalNotification", schedule, {HostText("again"), 60.0f, true, 4, 1});

    ASSERT_EQ(host.reminders().size(), 2u);
    EXPECT_EQ(host.reminders()[0].id, 2);
    EXPECT_EQ(host.reminders()[0].text, "two weeks");
    EXPECT_FLOAT_EQ(host.reminders()[0].delaySeconds, 1209600.0f);
    EXPECT_EQ(host.reminders()[1].id, 1);
    EXPECT_EQ(host.reminders()[1].text, "again");
    EXPECT_TRUE(host.reminders()[1].flag);
    EXPECT_EQ(host.reminders()[1].number, 4);
    EXPECT_NE(lines.back().find("2 pending"), std::string::npos) << lines.back();

    call("unscheduleAllLocalNotification", "()V");
    EXPECT_TRUE(host.reminders().empty());
}

TEST_F(DesktopHostTest, OnlyHttpsLinksReachTheOpener) {
    struct Case {
        HostText url;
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
        {std::nullopt, false},
    };
    makeHost();
    for (const Case& c : cases) {
        opener.launched.clear();
        call("toWebsite", "(Ljava/lang/String;)V", {c.url});
        SCOPED_TRACE(c.url.value_or("(null)"));
        if (c.opened) {
            ASSERT_EQ(opener.launched.size(), 1u);
            EXPECT_EQ(opener.launched[0], (std::vector<std::string>{"xdg-open", *c.url}));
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
    call("toWebsite", "(Ljava/lang/String;)V", {HostText("https://apps.example.com/app/")});
    EXPECT_EQ(lines.back(), "link: would open https://apps.example.com/app/");
    call("composeMail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {HostText("support@example.com"), HostText("Bug & report"), HostText("a=b\n")});
    EXPECT_EQ(lines.back(),
              "mail: would open mailto:support@example.com?subject=Bug%20%26%20report&body=a%3Db%0A");
    EXPECT_TRUE(opener.launched.empty());
}

TEST_F(DesktopHostTest, MailIsOpenedAsOneEncodedArgument) {
    makeHost();
    call("composeMail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {HostText("a@b.example"), HostText("不具合"), HostText()});
    ASSERT_EQ(opener.launched.size(), 1u);
    EXPECT_EQ(opener.launched[0],
              (std::vector<std::string>{"xdg-open",
                                        "mailto:a@b.example?subject=%E4%B8%8D%E5%85%B7%E5%90%88&body="}));
}

TEST_F(DesktopHostTest, ClosingAnInterstitialReportsItShown) {
    DesktopHost& host = makeHost();
    ASSERT_TRUE(Helper::canShowInterstitialAdByTime());
    callVoid("showInterstitialAd");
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
    callVoid("showInterstitialAd");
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

    callVoid("showRewardAd");
    runFrames(60);
    EXPECT_TRUE(host.click({320.0f, 500.0f}));
    EXPECT_EQ(host.modal(), nullptr);
    EXPECT_EQ(Helper::getSavedLastPlayDate(3), kStartTime) << "a skipped video paid out";

    callVoid("showRewardAd");
    runFrames(299);
    EXPECT_EQ(Helper::getSavedLastPlayDate(3), kStartTime);
    runFrames(1);
    EXPECT_EQ(host.modal(), nullptr);
    EXPECT_EQ(Helper::getSavedLastPlayDate(3), 0) << "the watched video did not clear the waiting time";
}

TEST_F(DesktopHostTest, OverlaysQueueAndTheLeaderboardKeepsEachModesBest) {
    DesktopHost& host = makeHost();
    call("sendScore", "(II)V", {0, 1200});
    call("sendScore", "(II)V", {0, 900});
    call("sendScore", "(II)V", {2, 1234567});
    EXPECT_EQ(host.leaderboardLines(), (std::vector<std::string>{"Mode 0: 1,200", "Mode 2: 1,234,567"}));

    callVoid("showInterstitialAd");
    callVoid("showLeaderBoard");
    EXPECT_EQ(lines.back(), "leaderboard: Mode 0: 1,200; Mode 2: 1,234,567");
    EXPECT_EQ(*host.modal(), DesktopHost::Modal::Interstitial);
    host.click({0.0f, 0.0f});
    EXPECT_EQ(*host.modal(), DesktopHost::Modal::Leaderboard);
    host.click({0.0f, 0.0f});
    EXPECT_EQ(host.modal(), nullptr);
}

TEST_F(DesktopHostTest, CopyShowsTheNoticeForAWhile) {
    DesktopHost& host = makeHost();
    call("copyText", "(Ljava/lang/String;Ljava/lang/String;)V", {HostText("share me"), HostText("Copied!")});
    EXPECT_EQ(host.toast(), "Copied!");
    EXPECT_NE(lines.back().find("\"share me\""), std::string::npos) << lines.back();
    runFrames(149);
    EXPECT_EQ(host.toast(), "Copied!");
    runFrames(1);
    EXPECT_EQ(host.toast(), "");
}

TEST_F(DesktopHostTest, ExitAppAsksThePlayerToClose) {
    DesktopHost& host = makeHost();
    EXPECT_FALSE(host.exitRequested());
    callVoid("exitApp");
    EXPECT_TRUE(host.exitRequested());
}

} // namespace
