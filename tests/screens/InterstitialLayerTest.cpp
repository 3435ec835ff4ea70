// The full-screen panel: each form's buttons, touches held off, resume and leaving a round.
#include "screens/InterstitialLayer.h"
#include "screens/Screen.h"
#include "tests/screens/ScreenFixture.h"

#include "action/CoinGetLayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "puzzle/GameLayer.h"
#include "services/Helper.h"

#include <string>
#include <vector>

namespace {

// A round as the pause panel sees it: a named layer with the Screen interface, counting calls.
class RoundStandIn : public engine::Layer, public Screen {
public:
    explicit RoundStandIn(const char* name) { setName(name); }
    void resumeFromPause() override { calls.push_back("resume"); }
    void leaveFromPause() override { calls.push_back("leave"); }
    std::vector<std::string> calls;
};

class InterstitialLayerTest : public ScreenFixture {
protected:
    // Shows a scene holding `screen` and puts a panel of `form` on it.
    InterstitialLayer* panelOn(engine::Ref<engine::Node> screen, int form) {
        engine::Node* raw = screen.get();
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        scene->addChild(screen);
        runScene(scene);
        // A scene replacing another takes input from the next frame on.
        runFrames(1);
        host().clearCalls();
        audio().clear();
        InterstitialLayer* panel = InterstitialLayer::addTo(*raw, form);
        EXPECT_NE(panel, nullptr);
        return panel;
    }

    void push(InterstitialLayer& panel, int tag) {
        engine::ImageButton* button = panel.button(tag);
        ASSERT_NE(button, nullptr) << "tag " << tag;
        // Only what the press does is looked at.
        host().clearCalls();
        audio().clear();
        tap(worldCentre(*button));
    }

    bool musicCalled(const std::string& op, const std::string& file = {}) {
        for (const engine::RecordingAudio::Call& call : audio().calls()) {
            if (call.op == op && (file.empty() || call.file == file)) {
                return true;
            }
        }
        return false;
    }
};

struct FaceCase {
    int form;
    // Button tag, its text key, its centre in design points (with no bottom blank).
    struct Button {
        int tag;
        const char* text;
        engine::Vec2 centre;
    };
    std::vector<Button> buttons;
    bool pauseTitle;
};

TEST_F(InterstitialLayerTest, EachFormShowsItsButtonsWhereTheyBelong) {
    setScreen({640.0f, 960.0f}, {640.0f, 960.0f});
    const float resumeY = 200.0f + (20.0f + 159.0f + 180.0f - 200.0f) * 0.5f;
    const FaceCase cases[] = {
        {0, {{1, "Resume Game", {320.0f, resumeY}}}, false},
        {1, {{0, "Quit Game", {160.0f, resumeY}}, {1, "Back", {480.0f, resumeY}}}, false},
        {2, {{0, "Resume", {160.0f, 109.0f}}, {1, "Back to Menu", {480.0f, 52.0f}}}, true},
        {7, {{0, "Resume", {160.0f, 109.0f}}, {1, "Back to Menu", {480.0f, 52.0f}}}, true},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.form);
        InterstitialLayer* panel = panelOn(engine::Layer::create(), c.form);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getForm(), c.form);
        EXPECT_EQ(panel->getTag(), 10000);
        EXPECT_EQ(panel->getLocalZOrder(), 2020);
        for (const FaceCase::Button& b : c.buttons) {
            engine::ImageButton* button = panel->button(b.tag);
            ASSERT_NE(button, nullptr) << b.text;
            const engine::Vec2 centre = worldCentre(*button);
            EXPECT_NEAR(centre.x, b.centre.x, 0.01f) << b.text;
            EXPECT_NEAR(centre.y, b.centre.y, 0.01f) << b.text;
            EXPECT_NE(findLabel(*button, b.text), nullptr) << b.text;
        }
        const int otherTag = c.form == 0 ? 0 : 2;
        EXPECT_EQ(panel->button(otherTag), nullptr);
        EXPECT_EQ(findLabel(*panel, "PAUSE") != nullptr, c.pauseTitle);
        EXPECT_EQ(findLabel(*panel, "Coin Cascade") != nullptr, !c.pauseTitle);
        EXPECT_EQ(hostCalls("showRectangleAd"), 1);
        EXPECT_EQ(hostCalls("hideFooterAd"), 1);
    }
}

TEST_F(InterstitialLayerTest, ThePanelStopsTheMusicAndAScreenGetsOnlyOne) {
    engine::Ref<engine::Layer> screen = engine::Layer::create();
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(screen);
    runScene(scene);
    Helper::playMenuBGM();
    ASSERT_TRUE(audio().isMusicPlaying());

    InterstitialLayer* first = InterstitialLayer::addTo(*screen, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(InterstitialLayer::addTo(*screen, 2), nullptr);
    EXPECT_EQ(InterstitialLayer::addTo(*screen, 0), nullptr);
    int panels = 0;
    for (const engine::Ref<engine::Node>& child : screen->children()) {
        panels += child->getTag() == 10000 ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(screen->getChildByTag(10000), first);
}

TEST_F(InterstitialLayerTest, NothingBeneathThePanelHearsATouch) {
    engine::Ref<engine::Layer> screen = engine::Layer::create();
    int beneath = 0;
    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&beneath](const engine::Touch&) {
        ++beneath;
        return true;
    };
    engine::Director::instance().events().addListener(listener, screen.get());
    InterstitialLayer* panel = panelOn(screen, 2);
    ASSERT_NE(panel, nullptr);
    for (engine::Vec2 at :
         {engine::Vec2{5.0f, 5.0f}, engine::Vec2{320.0f, 600.0f}, engine::Vec2{635.0f, 1130.0f}}) {
        tap(at);
    }
    EXPECT_EQ(beneath, 0);
    screen->removeChild(panel);
    tap({320.0f, 600.0f});
    EXPECT_EQ(beneath, 1);
}

TEST_F(InterstitialLayerTest, ResumeAndBackCloseThePanelAndBringTheFooterBack) {
    for (int form : {0, 1}) {
        SCOPED_TRACE(form);
        engine::Ref<engine::Layer> screen = engine::Layer::create();
        InterstitialLayer* panel = panelOn(screen, form);
        ASSERT_NE(panel, nullptr);
        push(*panel, 1);
        EXPECT_EQ(screen->getChildByTag(10000), nullptr);
        EXPECT_EQ(host().callNames(),
                  (std::vector<std::string>{"hideRectangleAd", "showFooterAd", "loadRectangleAd"}));
        EXPECT_TRUE(musicCalled("playMusic", "ogg/menu_bgm.ogg"));
    }
}

TEST_F(InterstitialLayerTest, ExitAppAsksTheHostToCloseTheApp) {
    engine::Ref<engine::Layer> screen = engine::Layer::create();
    InterstitialLayer* panel = panelOn(screen, 1);
    ASSERT_NE(panel, nullptr);
    push(*panel, 0);
    EXPECT_EQ(host().callNames(), (std::vector<std::string>{"exitApp"}));
    EXPECT_NE(screen->getChildByTag(10000), nullptr);
}

struct RoundCase {
    const char* name;
    const char* music;
};

TEST_F(InterstitialLayerTest, ResumeHandsTheRoundBackWithItsMusic) {
    const RoundCase cases[] = {{"GameLayer", "ogg/puzzle_bgm.ogg"}, {"CoinGetLayer", "ogg/action_bgm.ogg"}};
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Ref<RoundStandIn> round = engine::makeRef<RoundStandIn>(c.name);
        InterstitialLayer* panel = panelOn(round, 2);
        ASSERT_NE(panel, nullptr);
        push(*panel, 0);
        EXPECT_EQ(round->calls, (std::vector<std::string>{"resume"}));
        EXPECT_EQ(round->getChildByTag(10000), nullptr);
        EXPECT_EQ(host().callNames(),
                  (std::vector<std::string>{"loadRectangleAd", "hideRectangleAd", "hideFooterAd"}));
        EXPECT_EQ(audio().currentMusic(), c.music);
        EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{"ogg/button.ogg"}));
    }
}

TEST_F(InterstitialLayerTest, LeavingLetsTheRoundSettleAndOffersAnInterstitialOnlyWhenPaced) {
    struct Case {
        const char* name;
        std::int64_t secondsSinceLastAd;
        bool interstitial;
    };
    const Case cases[] = {
        {"GameLayer", 200, true},
        {"GameLayer", 199, false},
        {"CoinGetLayer", 200, true},
        {"CoinGetLayer", 199, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.secondsSinceLastAd));
        engine::Clock::set(kStartTime);
        Helper::interstitialAdShown();
        engine::Clock::set(kStartTime + c.secondsSinceLastAd);
        engine::Ref<RoundStandIn> round = engine::makeRef<RoundStandIn>(c.name);
        InterstitialLayer* panel = panelOn(round, 2);
        ASSERT_NE(panel, nullptr);
        push(*panel, 1);
        EXPECT_EQ(round->calls, (std::vector<std::string>{"leave"}));
        EXPECT_EQ(hostCalls("showInterstitialAd"), c.interstitial ? 1 : 0);
        EXPECT_EQ(audio().currentMusic(), "ogg/menu_bgm.ogg");
    }
}

TEST_F(InterstitialLayerTest, APausePanelOverAnyOtherScreenDoesNothing) {
    engine::Ref<RoundStandIn> other = engine::makeRef<RoundStandIn>("TitleLayer");
    InterstitialLayer* panel = panelOn(other, 2);
    ASSERT_NE(panel, nullptr);
    push(*panel, 0);
    push(*panel, 1);
    EXPECT_TRUE(other->calls.empty());
    EXPECT_TRUE(host().calls().empty());
    EXPECT_NE(other->getChildByTag(10000), nullptr);
}

TEST_F(InterstitialLayerTest, LeavingAPuzzleRoundBanksNothing) {
    Helper::saveCurrentCoin(1234);
    Helper::saveHighScore(500, 0);
    Helper::saveHighScoreHash(Helper::calcHash(500, 0), 0);
    Helper::saveMainExp(7);
    engine::Ref<GameLayer> board = GameLayer::createWithInt(0, {});
    ASSERT_TRUE(board);
    board->score = 99999;
    board->totalDelNum = 300;
    InterstitialLayer* panel = panelOn(board, 2);
    ASSERT_NE(panel, nullptr);
    push(*panel, 1);
    EXPECT_EQ(engine::Director::instance().runningScene()->children().front()->getName(), "MenuLayer");
    runFrames(30);
    EXPECT_EQ(Helper::getCurrentCoin(), 1234);
    EXPECT_EQ(Helper::getSavedHighScore(0), 500);
    EXPECT_EQ(Helper::getMainExp(), 7);
    EXPECT_EQ(Helper::getMainLevel(), 0);
}

TEST_F(InterstitialLayerTest, LeavingAnActionRoundBanksItsCoinsSoFarAndItsBest) {
    struct Case {
        int coins;
        int bestBefore;
        int bestAfter;
    };
    const Case cases[] = {{37, 20, 37}, {12, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Helper::saveCurrentCoin(1000);
        Helper::saveStageHighCoin(3, c.bestBefore);
        engine::Ref<CoinGetLayer> round = CoinGetLayer::createWithInt(3);
        ASSERT_TRUE(round);
        round->coins = c.coins;
        InterstitialLayer* panel = panelOn(round, 2);
        ASSERT_NE(panel, nullptr);
        push(*panel, 1);
        EXPECT_EQ(Helper::getCurrentCoin(), 1000 + c.coins);
        EXPECT_EQ(Helper::getStageHighCoin(3), c.bestAfter);
        EXPECT_EQ(engine::Director::instance().runningScene()->children().front()->getName(), "MenuLayer");
        runFrames(30);
        EXPECT_EQ(Helper::getCurrentCoin(), 1000 + c.coins) << "banked once";
    }
}

} // namespace
