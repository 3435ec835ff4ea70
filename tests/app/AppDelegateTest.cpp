// The application object: the design height, the launch, the first scene, background and foreground.
#include "app/AppDelegate.h"

#include "app/bridge/RecordingHost.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Layer.h"
#include "puzzle/SelectItemLayer.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"
#include "tests/puzzle/PuzzleFixture.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Reminder {
    std::string text;
    float delay;
    bool flag;
    int number;
    int id;
};

class AppDelegateTest : public engine::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(PuzzleFixture::loadBoardData());
        Host::setCurrent(&host_);
        AppDelegate::nativeInit();
    }
    void TearDown() override {
        AppDelegate::setFirstScene({});
        AppDelegate::destroyInstance();
        Host::setCurrent(nullptr);
        EngineFixture::TearDown();
    }

    // Launches into a scene whose screen layer carries `screenName`.
    void launchInto(const std::string& screenName) {
        AppDelegate::setFirstScene([screenName] {
            engine::Ref<engine::Scene> scene = engine::Scene::create();
            engine::Ref<engine::Layer> layer = engine::Layer::create();
            layer->setName(screenName);
            scene->addChild(layer);
            return scene;
        });
        ASSERT_TRUE(AppDelegate::instance()->applicationDidFinishLaunching());
    }

    // The reminders the host holds after the recorded calls: cancelling drops them all.
    std::vector<Reminder> pendingReminders() const {
        std::vector<Reminder> pending;
        for (const RecordingHost::Call& call : host_.calls()) {
            if (call.name == "unscheduleAllLocalNotification") {
                pending.clear();
            } else if (call.name == "scheduleLocalNotification") {
                pending.push_back({std::get<HostText>(call.args[0]).value_or(""),
                                   std::get<float>(call.args[1]), std::get<bool>(call.args[2]),
                                   std::get<std::int32_t>(call.args[3]),
                                   std::get<std::int32_t>(call.args[4])});
            }
        }
        return pending;
    }

    RecordingHost host_;
};

TEST(AppDelegateDesignHeight, FollowsTheFramesShapeInSinglePrecision) {
    struct Case {
        float w, h, design;
    };
    const Case cases[] = {
        {640, 1136, 1136},
        {1080, 2160, 1252},
        {768, 1024, 960},
        // float(1.9) and float(1.8) lie below the double constants, float(1.7) and float(1.6) above.
        {1080, 2052, 1194},
        {1080, 1944, 1136},
        {1000, 1700, 1136},
        {800, 1280, 1066},
        {640, 960, 960},
        {1080, 2400, 1252},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppDelegate::designHeightFor(c.w, c.h), c.design) << c.w << "x" << c.h;
    }
}

TEST_F(AppDelegateTest, LaunchSetsUpTheViewRunsTheFirstSceneAndCancelsReminders) {
    engine::View& view = engine::View::shared();
    view.setFrameSize({1080.0f, 2052.0f});
    view.setDisplayStats(true);
    view.setAnimationInterval(0.5f);
    launchInto("TitleLayer");

    EXPECT_EQ(view.designSize(), (engine::Size{640.0f, 1194.0f}));
    EXPECT_FALSE(view.displayStats());
    EXPECT_EQ(view.animationInterval(), 1.0f / 60.0f);
    engine::Scene* scene = engine::Director::instance().runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->children().front()->getName(), "TitleLayer");
    EXPECT_EQ(host_.callNames(), std::vector<std::string>{"unscheduleAllLocalNotification"});

    const AppDelegate::ContextAttributes attributes = AppDelegate::instance()->contextAttributes();
    EXPECT_EQ((std::vector<int>{attributes.red, attributes.green, attributes.blue, attributes.alpha,
                                attributes.depth, attributes.stencil, attributes.samples}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(AppDelegateTest, LaunchWithoutAFirstSceneOpensTheStartupScreen) {
    AppDelegate::setFirstScene({});
    ASSERT_TRUE(AppDelegate::instance()->applicationDidFinishLaunching());
    EXPECT_EQ(engine::Director::instance().runningScene()->children().front()->getName(), "DefaultLayer");
}

TEST_F(AppDelegateTest, BackgroundTwiceLeavesThreeRemindersAndForegroundCancelsThem) {
    launchInto("GameLayer");
    AppDelegate::instance()->applicationDidEnterBackground();
    AppDelegate::instance()->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimating());

    const std::vector<Reminder> pending = pendingReminders();
    ASSERT_EQ(pending.size(), 3u);
    const char* keys[3][2] = {{"PlayAgain3Day", "再プレイ催促3日"},
                              {"PlayAgain2Week", "再プレイ催促２週間"},
                              {"PlayAgain1Month", "再プレイ催促１ヶ月"}};
    const float delays[3] = {259200.0f, 1209600.0f, 2592000.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pending[i].id, i + 1);
        EXPECT_EQ(pending[i].text, LocalizedString(keys[i][0], keys[i][1]));
        EXPECT_NE(pending[i].text, keys[i][0]) << "no text for the reminder";
        EXPECT_EQ(pending[i].delay, delays[i]);
        EXPECT_FALSE(pending[i].flag);
        EXPECT_EQ(pending[i].number, 1);
    }

    host_.clearCalls();
    AppDelegate::instance()->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    EXPECT_TRUE(pendingReminders().empty());
    EXPECT_EQ(host_.callNames().front(), "unscheduleAllLocalNotification");
    EXPECT_EQ(host_.callNames().back(), "getRemoteConfig");
}

TEST_F(AppDelegateTest, ReturningToAMenuScreenOpensItsResumePanelUnlessAPopupIsUp) {
    for (bool popup : {false, true}) {
        SCOPED_TRACE(popup);
        AppDelegate::setFirstScene([] { return SelectItemLayer::createScene(); });
        ASSERT_TRUE(AppDelegate::instance()->applicationDidFinishLaunching());
        engine::Node* screen = engine::Director::instance().runningScene()->children().front().get();
        ASSERT_EQ(screen->getName(), "SelectItemLayer");
        host_.answer("existPopupAd", popup);
        AppDelegate::instance()->applicationDidEnterBackground();
        AppDelegate::instance()->applicationWillEnterForeground();
        EXPECT_EQ(screen->getChildByTag(10000) != nullptr, !popup);
        EXPECT_EQ(audio().isMusicPlaying(), popup) << "the resume panel starts the music when it is closed";
        runFrames(1);
    }
}

struct MusicCase {
    const char* screen;
    bool popup;
    bool stoppedInBackground; // else paused
    bool menuMusicOnReturn;   // else the round's music resumes
};

class AppDelegateMusic : public AppDelegateTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(AppDelegateMusic, StoppedOnMenuScreensPausedElsewhere) {
    const MusicCase& c = GetParam();
    launchInto(c.screen);
    host_.answer("existPopupAd", c.popup);
    Helper::playPuzzleBGM();

    AppDelegate::instance()->applicationDidEnterBackground();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(audio().isMusicPaused(), !c.stoppedInBackground);

    host_.clearCalls();
    AppDelegate::instance()->applicationWillEnterForeground();
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(audio().currentMusic(), c.menuMusicOnReturn ? "ogg/menu_bgm.ogg" : "ogg/puzzle_bgm.ogg");
    const std::vector<std::string> names = host_.callNames();
    const bool asked = std::find(names.begin(), names.end(), "existPopupAd") != names.end();
    EXPECT_EQ(asked, c.menuMusicOnReturn);
}

INSTANTIATE_TEST_SUITE_P(Screens, AppDelegateMusic,
                         ::testing::Values(MusicCase{"SelectItemLayer", true, true, true},
                                           MusicCase{"TitleLayer", true, true, true},
                                           MusicCase{"MenuLayer", true, true, true},
                                           MusicCase{"SelectStageLayer", true, true, true},
                                           MusicCase{"GameLayer", true, false, false},
                                           MusicCase{"ResultLayer", false, false, false}),
                         [](const ::testing::TestParamInfo<MusicCase>& info) {
                             return std::string(info.param.screen);
                         });

TEST_F(AppDelegateTest, ReplacingOrDestroyingTheApplicationShutsTheAudioDown) {
    // The recording engine reports the music; once the audio is shut down a silent one stands in.
    Helper::playMenuBGM();
    ASSERT_TRUE(engine::AudioEngine::shared().isMusicPlaying());
    AppDelegate::nativeInit();
    EXPECT_FALSE(engine::AudioEngine::shared().isMusicPlaying());
    ASSERT_NE(AppDelegate::instance(), nullptr);

    engine::AudioEngine::setShared(std::make_unique<engine::RecordingAudio>());
    Helper::playMenuBGM();
    AppDelegate::destroyInstance();
    EXPECT_EQ(AppDelegate::instance(), nullptr);
    EXPECT_FALSE(engine::AudioEngine::shared().isMusicPlaying());
}

} // namespace
