// The tracking permission screen: the startup's first request, each button, the first press only.
#include "screens/TrackingLayer.h"

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"
#include "tests/screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TrackingLayerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Device::setPlatform("ios");
    }

    TrackingLayer& show(int origin) {
        engine::Ref<engine::Scene> scene = TrackingLayer::sceneWithInt(origin);
        EXPECT_TRUE(scene);
        auto* layer = dynamic_cast<TrackingLayer*>(scene->children().front().get());
        runScene(scene);
        // A scene shown over another takes over at the end of the next frame; input waits for it.
        runFrames(1);
        return *layer;
    }

    static int buttonCount(const TrackingLayer& screen) {
        int count = 0;
        for (int tag = 0; tag < 4; ++tag) {
            count += screen.button(tag) != nullptr ? 1 : 0;
        }
        return count;
    }

    static std::string screenName() {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return scene != nullptr && !scene->children().empty() ? scene->children().front()->getName() : "";
    }
};

TEST_F(TrackingLayerTest, TheStartupsFirstRequestOffersNoDontShowAgain) {
    const struct {
        int origin;
        bool firstBefore;
        int buttons;
        bool firstAfter;
    } cases[] = {{1, true, 2, true}, {1, false, 2, false}, {-1, true, 2, false}, {-1, false, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin) + (c.firstBefore ? " first" : " later"));
        Helper::setFirstTracking(c.firstBefore);
        Helper::saveCurrentTracking(7);
        TrackingLayer& screen = show(c.origin);
        EXPECT_EQ(buttonCount(screen), c.buttons);
        EXPECT_EQ(Helper::isFirstTracking(), c.firstAfter);
        EXPECT_EQ(Helper::getCurrentTracking(), 7);
    }
}

TEST_F(TrackingLayerTest, EachButtonDoesItsPartAndLeaves) {
    const struct {
        int origin;
        int tag;
        bool undecided;
        std::vector<std::string> hostCalls;
        bool attShown;
        int counter;
        const char* next;
    } cases[] = {
        {-1, TrackingLayer::kTagPermit, true, {"showATTDialog"}, true, 7, "TitleLayer"},
        {-1, TrackingLayer::kTagPermit, false, {"goATTSetting"}, false, 7, "TitleLayer"},
        {-1, TrackingLayer::kTagNotPermit, true, {}, false, 7, "TitleLayer"},
        {-1, TrackingLayer::kTagDontShowAgain, true, {}, false, -1, "TitleLayer"},
        {1, TrackingLayer::kTagPermit, true, {"showATTDialog"}, true, 7, "MenuLayer"},
        {1, TrackingLayer::kTagNotPermit, true, {}, false, 7, "MenuLayer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin) + " tag " + std::to_string(c.tag));
        Helper::setFirstTracking(false);
        Helper::setAttDialogShown(false);
        Helper::saveCurrentTracking(7);
        host().answer("isATTStatusNotDetermined", c.undecided);
        TrackingLayer& screen = show(c.origin);
        ASSERT_NE(screen.button(c.tag), nullptr);
        host().clearCalls();
        audio().clear();
        tap(worldCentre(*screen.button(c.tag)));
        std::vector<std::string> actions;
        for (const std::string& name : host().callNames()) {
            if (name == "showATTDialog" || name == "goATTSetting") {
                actions.push_back(name);
            }
        }
        EXPECT_EQ(actions, c.hostCalls);
        EXPECT_EQ(Helper::isAttDialogShown(), c.attShown);
        EXPECT_EQ(Helper::getCurrentTracking(), c.counter);
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"ogg/button.ogg"});
        EXPECT_TRUE(screen.handled);
        runFrames(20);
        EXPECT_EQ(screenName(), c.next);
    }
}

TEST_F(TrackingLayerTest, OnlyTheFirstPressCounts) {
    Helper::setFirstTracking(false);
    TrackingLayer& screen = show(-1);
    screen.menuCallback(nullptr);
    EXPECT_FALSE(screen.handled);
    screen.menuCallback(screen.button(TrackingLayer::kTagDontShowAgain));
    audio().clear();
    Helper::saveCurrentTracking(3);
    screen.menuCallback(screen.button(TrackingLayer::kTagDontShowAgain));
    EXPECT_EQ(Helper::getCurrentTracking(), 3);
    EXPECT_TRUE(audio().effectsPlayed().empty());
}

TEST_F(TrackingLayerTest, ThePermitButtonsSubTextFollowsTheDecision) {
    const struct {
        bool undecided;
        bool attShown;
        const char* key;
    } cases[] = {{true, false, "tracking_permit_sub1"},
                 {true, true, "tracking_permit_sub1"},
                 {false, true, "tracking_permit_sub2"},
                 {false, false, "tracking_permit_sub3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        host().answer("isATTStatusNotDetermined", c.undecided);
        Helper::setAttDialogShown(c.attShown);
        TrackingLayer& screen = show(1);
        const engine::Label* sub =
            findLabel(*screen.button(TrackingLayer::kTagPermit), LocalizedString(c.key, ""));
        EXPECT_NE(sub, nullptr);
    }
}

} // namespace
