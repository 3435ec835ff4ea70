// Input dispatch: the asking order, swallowing claims, scenes and removed nodes, queued input.
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class EventsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runEmptyScene();
    }

    // A listener on `node` that logs "<name>:<event>" and claims when `claim` is set.
    Ref<TouchListener> listen(Node* node, const std::string& name, bool claim, bool swallow) {
        Ref<TouchListener> l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](const Touch&) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](const Touch&) { log_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](const Touch&) { log_.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { log_.push_back(name + ":cancelled"); };
        Director::instance().events().addListener(l, node);
        return l;
    }

    Ref<Node> addNode(Node* parent, int z = 0) {
        Ref<Node> n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(EventsTest, AsksInReverseDrawingOrderAndASwallowingClaimStopsTheRest) {
    Ref<Node> parent = addNode(scene_);
    Ref<Node> child = addNode(parent.get());
    Ref<Node> under = addNode(parent.get(), -1);
    Ref<Node> top = addNode(scene_, 5);
    listen(parent.get(), "parent", false, true);
    listen(under.get(), "under", false, true);
    listen(child.get(), "child", true, true);
    listen(top.get(), "top", false, true);
    tap({10, 10});
    // Drawn: under, parent, child, top. Asked: top, child (claims, swallows).
    EXPECT_EQ(log_, (Log{"top:began", "child:began", "child:ended"}));
}

TEST_F(EventsTest, NonSwallowingClaimersAllHearTheTouch) {
    Ref<Node> parent = addNode(scene_);
    Ref<Node> child = addNode(parent.get());
    listen(parent.get(), "parent", true, true);
    listen(child.get(), "child", true, false);
    press(0, {1, 1});
    move(0, {2, 2});
    release(0, {3, 3});
    EXPECT_EQ(log_, (Log{"child:began", "parent:began", "child:moved", "parent:moved", "child:ended",
                         "parent:ended"}));
}

TEST_F(EventsTest, NodesOutsideTheShownSceneOrRemovedHearNothing) {
    Ref<Node> detached = Node::create();
    listen(detached.get(), "detached", true, true);
    Ref<Node> removed = addNode(scene_);
    listen(removed.get(), "removed", true, true);
    removed->removeFromParent();
    EXPECT_EQ(Director::instance().events().touchListenerCount(), 1u);
    Ref<Node> kept = addNode(scene_);
    Ref<TouchListener> l = listen(kept.get(), "kept", true, true);
    kept->removeFromParentAndCleanup(false);
    tap({5, 5});
    EXPECT_TRUE(log_.empty());
    scene_->addChild(kept);
    tap({5, 5});
    EXPECT_EQ(log_, (Log{"kept:began", "kept:ended"}));
}

TEST_F(EventsTest, TouchCarriesStartPreviousAndCurrentInDesignPoints) {
    setScreen({1080.0f, 2160.0f}, {640.0f, 1252.0f});
    Ref<Node> n = addNode(scene_);
    std::vector<Touch> seen;
    Ref<TouchListener> l = TouchListener::create();
    l->onTouchBegan = [&](const Touch& t) {
        seen.push_back(t);
        return true;
    };
    l->onTouchMoved = [&](const Touch& t) { seen.push_back(t); };
    l->onTouchEnded = [&](const Touch& t) { seen.push_back(t); };
    Director::instance().events().addListener(l, n.get());
    press(3, {100, 200});
    move(3, {150, 260});
    release(3, {160, 300});
    ASSERT_EQ(seen.size(), 3u);
    const Touch& last = seen.back();
    EXPECT_EQ(last.getId(), 3);
    EXPECT_NEAR(last.getStartLocation().x, 100.0f, 1e-3f);
    EXPECT_NEAR(last.getStartLocation().y, 200.0f, 1e-3f);
    EXPECT_NEAR(last.getPreviousLocation().x, 150.0f, 1e-3f);
    EXPECT_NEAR(last.getPreviousLocation().y, 260.0f, 1e-3f);
    EXPECT_NEAR(last.getLocation().x, 160.0f, 1e-3f);
    EXPECT_NEAR(last.getLocation().y, 300.0f, 1e-3f);
    // Raw pixels: y down, below the 23.625-pixel bar, 1.6875 pixels a point.
    EXPECT_NEAR(last.getLocationInPixels().x, 160.0f * 1.6875f, 1e-2f);
    EXPECT_NEAR(last.getLocationInPixels().y, 23.625f + (1252.0f - 300.0f) * 1.6875f, 1e-2f);
}

TEST_F(EventsTest, InputWaitsForTheNextStepAndUnclaimedTouchesAreNotFollowed) {
    Ref<Node> n = addNode(scene_);
    listen(n.get(), "n", false, true);
    Director::instance().events().touchBegan(0, {10, 10});
    EXPECT_TRUE(log_.empty());
    runFrames(1);
    EXPECT_EQ(log_, (Log{"n:began"}));
    move(0, {20, 20});
    release(0, {20, 20});
    EXPECT_EQ(log_, (Log{"n:began"}));
    EXPECT_EQ(Director::instance().events().activeTouchCount(), 0u);
}

TEST_F(EventsTest, ListenerNodeRemovedInItsHandlerSurvivesTheCall) {
    Ref<Node> n = addNode(scene_);
    Node* raw = n.get();
    n->setTag(77);
    int tagSeen = 0;
    Ref<TouchListener> l = TouchListener::create();
    l->onTouchBegan = [&, raw](const Touch&) {
        raw->removeFromParent();
        tagSeen = raw->getTag();
        return true;
    };
    Director::instance().events().addListener(l, raw);
    n.reset();
    tap({1, 1});
    EXPECT_EQ(tagSeen, 77);
    EXPECT_EQ(l->node(), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(EventsTest, BackKeyAndAccelerationReachRunningListeners) {
    Ref<Node> n = addNode(scene_);
    std::vector<KeyCode> released;
    Ref<KeyListener> keys = KeyListener::create();
    keys->onKeyReleased = [&](KeyCode k) { released.push_back(k); };
    Director::instance().events().addListener(keys, n.get());
    std::vector<Acceleration> readings;
    Ref<AccelerationListener> accel = AccelerationListener::create();
    accel->onAcceleration = [&](const Acceleration& a) { readings.push_back(a); };
    Director::instance().events().addListener(accel, n.get());
    pressBack();
    // Off until a screen turns it on: the reading is dropped.
    accelerate(0.5, 0.0, -1.0);
    EXPECT_TRUE(readings.empty());
    Director::instance().events().setAccelerometerEnabled(true);
    accelerate(0.25, -0.5, -1.0);
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back}));
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_DOUBLE_EQ(readings[0].x, 0.25);
    EXPECT_DOUBLE_EQ(readings[0].y, -0.5);
    EXPECT_DOUBLE_EQ(readings[0].z, -1.0);
    n->removeFromParent();
    pressBack();
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(EventsTest, TheWheelIsAskedInReverseDrawingOrderUntilOneTakesIt) {
    setScreen({320.0f, 568.0f}, {640.0f, 1136.0f});
    Ref<Node> low = addNode(scene_);
    Ref<Node> high = addNode(scene_, 5);
    Ref<Node> detached = Node::create();
    struct Heard {
        std::string who;
        Vec2 at;
        float notches;
    };
    std::vector<Heard> heard;
    bool highTakes = false;
    const auto listenWheel = [&](Node* node, const std::string& who, const bool* takes) {
        Ref<ScrollListener> l = ScrollListener::create();
        l->onScroll = [&heard, who, takes](Vec2 at, float notches) {
            heard.push_back({who, at, notches});
            return takes != nullptr && *takes;
        };
        Director::instance().events().addListener(l, node);
    };
    const bool yes = true;
    listenWheel(low.get(), "low", &yes);
    listenWheel(high.get(), "high", &highTakes);
    listenWheel(detached.get(), "detached", &yes);

    Director::instance().events().scroll({100.0f, 500.0f}, 1.5f);
    EXPECT_TRUE(heard.empty()) << "input waits for the next step";
    runFrames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].who, "high");
    EXPECT_EQ(heard[1].who, "low");
    // Frame pixels (top-left, y down) turned into design points (bottom-left, y up).
    EXPECT_EQ(heard[1].at, (Vec2{200.0f, 136.0f}));
    EXPECT_EQ(heard[1].notches, 1.5f);

    heard.clear();
    highTakes = true;
    Director::instance().events().scroll({100.0f, 500.0f}, -1.0f);
    runFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].who, "high");
    EXPECT_EQ(heard[0].notches, -1.0f);
}

} // namespace
} // namespace engine
