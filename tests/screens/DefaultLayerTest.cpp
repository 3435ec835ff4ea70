// The startup screen: consent, the first run, what's new, the review prompt and the hand-over.
#include "screens/DefaultLayer.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/ModalLayer.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"
#include "tests/screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = "2.3.0";

class DefaultLayerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        host().answer("getAppVersion", kVersion);
    }

    // A launch: the startup screen shown and its first frame, which only shows the picture, run;
    // the next frame runs the first step.
    DefaultLayer& launch() {
        engine::Ref<engine::Scene> scene = DefaultLayer::scene();
        EXPECT_TRUE(scene);
        auto* layer = dynamic_cast<DefaultLayer*>(scene->children().front().get());
        runScene(scene);
        runFrames(1);
        return *layer;
    }

    // An installation that has run this version before, so a launch is an ordinary one.
    void installed(int reviewCount = 0) {
        Helper::saveCurrentVersion(kVersion);
        Helper::saveCurrentReview(reviewCount);
    }

    static std::string screenName() {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return scene != nullptr && !scene->children().empty() ? scene->children().front()->getName() : "";
    }

    // Taps the dialog's button `index` (its panel has grown when this is called).
    void tapButton(const ModalLayer& dialog, int index) {
        engine::ImageButton* button = dialog.button(index);
        ASSERT_NE(button, nullptr);
        tap(worldCentre(*button));
    }

    // Taps the consent dialog's link showing `text`.
    void tapLink(DefaultLayer& screen, const char* text) {
        ASSERT_NE(screen.dialog(), nullptr);
        // The link's text sits on its button (the dialog's title may read the same).
        for (const engine::Label* label : labelsUnder(*screen.dialog())) {
            if (label->getString() == text &&
                dynamic_cast<engine::ImageButton*>(label->parent()) != nullptr) {
                tap(worldCentre(*label));
                return;
            }
        }
        FAIL() << "no link " << text;
    }
};

TEST_F(DefaultLayerTest, TheFirstFrameOnlyShowsThePicture) {
    engine::Ref<engine::Scene> scene = DefaultLayer::scene();
    auto* screen = dynamic_cast<DefaultLayer*>(scene->children().front().get());
    runScene(scene);
    runFrames(1);
    EXPECT_EQ(screen->step, DefaultLayer::kStepStart);
    EXPECT_TRUE(host().calls().empty());
    EXPECT_FALSE(engine::Director::instance().drawList().empty());
    runFrames(1);
    EXPECT_EQ(screen->step, DefaultLayer::kStepDone);
    EXPECT_EQ(hostCalls("doAtFirst"), 1);
}

TEST_F(DefaultLayerTest, ConsentIsAskedInsideTheRegionOnly) {
    installed(-1);
    const struct {
        const char* country;
        bool inside;
    } cases[] = {{"DE", true},  {"GB", true},  {"NO", true},  {"CH", true},  {"AT", true},
                 {"IS", false}, {"US", false}, {"JP", false}, {"de", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        host().answer("getUserCountry", c.country);
        host().clearCalls();
        DefaultLayer& screen = launch();
        runFrames(1);
        if (c.inside) {
            EXPECT_EQ(screen.step, DefaultLayer::kStepConsent);
            ASSERT_NE(screen.dialog(), nullptr);
            EXPECT_EQ(screen.dialog()->getKind(), DefaultLayer::kKindConsent);
            EXPECT_EQ(hostCalls("doAtFirst"), 0);
            EXPECT_EQ(screenName(), "DefaultLayer");
        } else {
            EXPECT_EQ(screen.dialog(), nullptr);
            EXPECT_EQ(hostCalls("setConsent"), 0);
            EXPECT_EQ(hostCalls("doAtFirst"), 1);
            EXPECT_EQ(screenName(), "TitleLayer");
        }
    }
    // A host that cannot tell the country puts the player outside.
    host().answer("getUserCountry", static_cast<const char*>(nullptr));
    launch();
    runFrames(1);
    EXPECT_EQ(screenName(), "TitleLayer");
}

TEST_F(DefaultLayerTest, NoWayOnWithoutConsentAndAgreeStoresTheMomentOnce) {
    host().answer("getUserCountry", "DE");
    DefaultLayer& screen = launch();
    runFrames(1);
    ASSERT_NE(screen.dialog(), nullptr);

    // "Disagree" while the dialog still grows replaces it at once by the consent-required one.
    runFrames(3);
    tapLink(screen, LocalizedString("Disagree", "同意しない"));
    ASSERT_NE(screen.dialog(), nullptr);
    EXPECT_EQ(screen.dialog()->getKind(), DefaultLayer::kKindConsentRequired);
    EXPECT_EQ(screen.step, DefaultLayer::kStepConsent);
    runFrames(10);
    tapButton(*screen.dialog(), 0);
    // Its "OK" brings the consent dialog back once the notice has shrunk away.
    runFrames(12);
    ASSERT_NE(screen.dialog(), nullptr);
    EXPECT_EQ(screen.dialog()->getKind(), DefaultLayer::kKindConsent);
    EXPECT_EQ(screen.step, DefaultLayer::kStepConsent);

    // Waiting changes nothing: the game does not start.
    runFrames(600);
    EXPECT_EQ(screenName(), "DefaultLayer");
    EXPECT_EQ(hostCalls("doAtFirst"), 0);
    EXPECT_FALSE(Helper::isConsented());

    // The policy link opens the policy page and the dialog stays.
    tapLink(screen, LocalizedString("privacy_policy", "プライバシーポリシー"));
    ASSERT_EQ(host().callsTo("toWebsite").size(), 1u);
    EXPECT_EQ(host().callsTo("toWebsite")[0].args.at(0), HostArg(HostText(Helper::getPrivacyPolicyURL())));
    EXPECT_NE(screen.dialog(), nullptr);

    engine::Clock::set(1'750'000'123);
    host().clearCalls();
    tapButton(*screen.dialog(), 0);
    EXPECT_EQ(Helper::getConsentTime(), 1'750'000'123);
    runFrames(12);
    EXPECT_EQ(host().callNames().front(), "setConsent");
    EXPECT_EQ(hostCalls("setConsent"), 1);
    EXPECT_EQ(hostCalls("doAtFirst"), 1);
    EXPECT_EQ(screenName(), "TitleLayer");

    // The next launch asks nothing, but tells the host again before its start-up call.
    engine::Clock::set(1'760'000'000);
    host().clearCalls();
    DefaultLayer& next = launch();
    runFrames(1);
    EXPECT_EQ(next.dialog(), nullptr);
    const std::vector<std::string> calls = host().callNames();
    const auto told = std::find(calls.begin(), calls.end(), "setConsent");
    const auto started = std::find(calls.begin(), calls.end(), "doAtFirst");
    ASSERT_NE(told, calls.end());
    EXPECT_LT(told, started);
    EXPECT_EQ(Helper::getConsentTime(), 1'750'000'123);
}

TEST_F(DefaultLayerTest, TheFirstRunSetsTheCoinsAndShowsNoDialog) {
    Helper::saveCurrentCoin(17);
    DefaultLayer& screen = launch();
    runFrames(1);
    EXPECT_EQ(screen.step, DefaultLayer::kStepDone);
    EXPECT_EQ(Helper::getCurrentCoin(), 5000);
    EXPECT_EQ(Helper::getCurrentVersion(), kVersion);
    EXPECT_EQ(Helper::getCurrentReview(), 0);
    EXPECT_TRUE(engine::Director::instance().isTransitioning());

    // The next launches are ordinary ones: the purse is left as it is.
    Helper::saveCurrentCoin(123);
    launch();
    runFrames(1);
    EXPECT_EQ(Helper::getCurrentCoin(), 123);
    EXPECT_EQ(Helper::getCurrentReview(), 1);
}

TEST_F(DefaultLayerTest, AnUpdateShowsWhatsNewOnceAndLeavesTheReviewCounter) {
    const struct {
        const char* platform;
        const char* key;
    } cases[] = {{"android", "update_info_android"}, {"ios", "update_info_ios"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        engine::Device::setPlatform(c.platform);
        host().answer("isIdfaAvailable", true);
        Helper::saveCurrentVersion("1.9.9");
        Helper::saveCurrentReview(4);
        Helper::saveCurrentCoin(40);
        DefaultLayer& screen = launch();
        runFrames(1);
        EXPECT_EQ(screen.step, DefaultLayer::kStepWhatsNew);
        ASSERT_NE(screen.dialog(), nullptr);
        EXPECT_EQ(screen.dialog()->getKind(), DefaultLayer::kKindWhatsNew);
        EXPECT_NE(findLabel(*screen.dialog(), LocalizedString(c.key, "更新情報")), nullptr);
        EXPECT_EQ(Helper::getCurrentVersion(), kVersion);
        runFrames(10);
        tapButton(*screen.dialog(), 0);
        runFrames(12);
        EXPECT_EQ(screen.step, DefaultLayer::kStepDone);
        EXPECT_EQ(screenName(), "TitleLayer");
        EXPECT_EQ(Helper::getCurrentReview(), 4);
        EXPECT_EQ(Helper::getCurrentCoin(), 40);

        // Once only: the next launch with the same version is an ordinary one.
        DefaultLayer& again = launch();
        runFrames(1);
        EXPECT_NE(again.step, DefaultLayer::kStepWhatsNew);
    }
}

TEST_F(DefaultLayerTest, TheReviewCounterCountsOrdinaryLaunches) {
    const struct {
        int stored;
        int after;
        bool prompt;
    } cases[] = {{0, 1, false}, {3, 4, false}, {4, 0, true}, {9, 0, true}, {-1, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        installed(c.stored);
        DefaultLayer& screen = launch();
        runFrames(1);
        EXPECT_EQ(Helper::getCurrentReview(), c.after);
        EXPECT_EQ(screen.dialog() != nullptr, c.prompt);
        EXPECT_EQ(screen.step, c.prompt ? DefaultLayer::kStepReview : DefaultLayer::kStepDone);
    }

    // From 0 the fifth ordinary launch is the first to prompt.
    installed(0);
    std::vector<bool> prompts;
    for (int launchNumber = 1; launchNumber <= 6; ++launchNumber) {
        DefaultLayer& screen = launch();
        runFrames(1);
        prompts.push_back(screen.dialog() != nullptr);
    }
    EXPECT_EQ(prompts, (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(DefaultLayerTest, TheReviewPromptsChoices) {
    const struct {
        int button;
        int counterAfter;
        bool store;
    } cases[] = {{0, 0, true}, {1, 0, false}, {2, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        installed(4);
        host().clearCalls();
        DefaultLayer& screen = launch();
        runFrames(11);
        ASSERT_NE(screen.dialog(), nullptr);
        ASSERT_EQ(screen.dialog()->getKind(), DefaultLayer::kKindReview);
        tapButton(*screen.dialog(), c.button);
        EXPECT_EQ(Helper::getCurrentReview(), c.counterAfter);
        EXPECT_EQ(hostCalls("toWebsite"), c.store ? 1 : 0);
        if (c.store) {
            EXPECT_EQ(host().callsTo("toWebsite")[0].args.at(0),
                      HostArg(HostText(Helper::getAppStoreURLWithId(Helper::getAppStoreId().c_str()))));
        }
        runFrames(12);
        EXPECT_EQ(screenName(), "TitleLayer");
    }
}

TEST_F(DefaultLayerTest, TheHandOverLoadsTheEffectsAndFadesToTheTitle) {
    installed(0);
    DefaultLayer& screen = launch();
    audio().clear();
    runFrames(1);
    std::vector<std::string> preloaded;
    for (const engine::RecordingAudio::Call& call : audio().calls()) {
        if (call.op == "preloadEffect") {
            preloaded.push_back(call.file);
        }
    }
    std::vector<std::string> expected{
        "ogg/jump02.ogg",    "ogg/speedmove.ogg",     "ogg/coinp.ogg",   "ogg/getstar.ogg", "ogg/dead.ogg",
        "ogg/countdown.ogg", "ogg/lastcountdown.ogg", "ogg/runaway.ogg", "ogg/button.ogg",  "ogg/select.ogg",
        "ogg/runner.ogg",    "ogg/bomb.ogg",          "ogg/thunder.ogg"};
    for (int n = 1; n <= 28; ++n) {
        expected.push_back("ogg/delete" + std::to_string(n) + ".ogg");
    }
    EXPECT_EQ(preloaded, expected);
    EXPECT_EQ(screen.step, DefaultLayer::kStepDone);
    EXPECT_FALSE(screen.isScheduled(&DefaultLayer::goGame));

    // A 0.3 s fade: 18 frames at 1/60 s, the first of them the hand-over's own.
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    runFrames(16);
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    runFrames(1);
    EXPECT_FALSE(engine::Director::instance().isTransitioning());
    EXPECT_EQ(screenName(), "TitleLayer");
}

// The effects decode beside the fade, which nothing waits for, and are all ready in its last step,
// before the title takes input; the title's music, opened ahead, plays.
TEST_F(DefaultLayerTest, EveryEffectIsReadyWhenTheFadeToTheTitleEnds) {
    installed(0);
    auto device = std::make_unique<engine::SdlAudio>("dummy");
    engine::SdlAudio& sound = *device;
    engine::AudioEngine::setShared(std::move(device));
    ASSERT_TRUE(sound.hasDevice());
    launch();
    runFrames(1);
    ASSERT_TRUE(engine::Director::instance().isTransitioning());
    EXPECT_EQ(sound.currentMusic(), "ogg/menu_bgm.ogg");
    EXPECT_TRUE(sound.isMusicPlaying());
    runFrames(16);
    ASSERT_TRUE(engine::Director::instance().isTransitioning());
    for (const std::string& file : Helper::effectFiles()) {
        EXPECT_TRUE(sound.isDecoding(file)) << file;
    }
    runFrames(1);
    ASSERT_FALSE(engine::Director::instance().isTransitioning());
    for (const std::string& file : Helper::effectFiles()) {
        EXPECT_FALSE(sound.isDecoding(file)) << file;
        EXPECT_NE(sound.cachedEffect(file), nullptr) << file;
    }
}

TEST_F(DefaultLayerTest, TheTrackingScreenComesWhereThePlatformAsks) {
    const struct {
        const char* platform;
        bool available;
        int counter;
        int after;
        const char* next;
    } cases[] = {
        {"android", false, 4, 4, "TitleLayer"}, {"ios", true, 4, 4, "TitleLayer"},
        {"ios", false, -1, -1, "TitleLayer"},   {"ios", false, 0, 1, "TitleLayer"},
        {"ios", false, 3, 4, "TitleLayer"},     {"ios", false, 4, 0, "TrackingLayer"},
        {"ios", false, 10, 0, "TrackingLayer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.counter));
        engine::Device::setPlatform(c.platform);
        host().answer("isIdfaAvailable", c.available);
        installed(0);
        Helper::saveCurrentTracking(c.counter);
        launch();
        runFrames(1);
        EXPECT_EQ(Helper::getCurrentTracking(), c.after);
        EXPECT_EQ(screenName(), c.next);
    }
}

TEST_F(DefaultLayerTest, ThePictureAlsoCoversTheSideBars) {
    // A 3:4 frame shows the 640 x 960 design area scaled by 2048 / 960, with bars at the sides.
    setScreen({1536.0f, 2048.0f}, {640.0f, 960.0f});
    DefaultLayer& screen = launch();
    engine::Sprite* picture = nullptr;
    for (const engine::Ref<engine::Node>& child : screen.children()) {
        picture = picture != nullptr ? picture : dynamic_cast<engine::Sprite*>(child.get());
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->getScale(), 1536.0 / (1536.0 - 2.0 * (1536.0 - 640.0 * 2048.0 / 960.0) / 2.0), 1e-5);
    EXPECT_EQ(picture->getPosition(), (engine::Vec2{320.0f, 480.0f}));
}

} // namespace
