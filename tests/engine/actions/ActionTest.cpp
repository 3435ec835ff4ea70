// The actions: exact end states, linear steps, sequences, repeats without drift and frame animations.
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// What a node looks like, as far as the actions here change it.
struct Look {
    Vec2 position;
    std::uint8_t opacity;
    float scaleX, scaleY;
    bool operator==(const Look&) const = default;
};

Look lookOf(const Node& n) {
    return {n.getPosition(), n.getOpacity(), n.getScaleX(), n.getScaleY()};
}

struct EndCase {
    const char* name;
    std::function<Ref<Action>()> make;
    int frames; // the step on which the end state is reached
    Look end;
};

class ActionEndTest : public EngineFixture, public ::testing::WithParamInterface<EndCase> {};

// Every node starts at (100, 200), opacity 200, scale 1.
TEST_P(ActionEndTest, ReachesItsExactEndStateOnTheStepItsTimeIsUp) {
    const EndCase& c = GetParam();
    Scene* scene = runEmptyScene();
    Ref<Node> n = Node::create();
    n->setPosition(100, 200);
    n->setOpacity(200);
    scene->addChild(n);
    Look start = lookOf(*n);
    n->runAction(c.make());

    runFrames(c.frames - 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "ended early";
    if (!(c.end == start)) {
        EXPECT_FALSE(lookOf(*n) == c.end) << "end state reached early";
    }
    runFrames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "a finished action is dropped";
    Look got = lookOf(*n);
    EXPECT_EQ(got.position, c.end.position);
    EXPECT_EQ(got.opacity, c.end.opacity);
    EXPECT_EQ(got.scaleX, c.end.scaleX);
    EXPECT_EQ(got.scaleY, c.end.scaleY);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionEndTest,
    ::testing::Values(
        EndCase{"MoveBy",
                [] {
                    return MoveBy::create(0.2f, {30, -10});
                },
                12,
                {{130, 190}, 200, 1, 1}},
        EndCase{"MoveTo",
                [] {
                    return MoveTo::create(0.5f, {0.1f, 0.3f});
                },
                30,
                {{0.1f, 0.3f}, 200, 1, 1}},
        EndCase{"FadeTo", [] { return FadeTo::create(0.3f, 77); }, 18, {{100, 200}, 77, 1, 1}},
        EndCase{"FadeOut", [] { return FadeOut::create(0.1f); }, 6, {{100, 200}, 0, 1, 1}},
        EndCase{"FadeIn", [] { return FadeIn::create(1.0f); }, 60, {{100, 200}, 255, 1, 1}},
        EndCase{"ScaleTo", [] { return ScaleTo::create(1.0f, 1.3f); }, 60, {{100, 200}, 200, 1.3f, 1.3f}},
        EndCase{"ScaleToXY", [] { return ScaleTo::create(0.25f, 0.0f, 2.0f); }, 15, {{100, 200}, 200, 0, 2}},
        EndCase{"DelayTime", [] { return DelayTime::create(1.5f); }, 90, {{100, 200}, 200, 1, 1}},
        EndCase{"CallFunc", [] { return CallFunc::create([] {}); }, 1, {{100, 200}, 200, 1, 1}},
        EndCase{"Sequence",
                [] {
                    return Sequence::create({MoveBy::create(0.1f, {10, 0}), DelayTime::create(0.2f),
                                             FadeTo::create(0.2f, 0), MoveTo::create(0.0f, {5, 5})});
                },
                30,
                {{5, 5}, 0, 1, 1}},
        EndCase{"Clone",
                [] {
                    return MoveBy::create(0.2f, {30, -10})->clone();
                },
                12,
                {{130, 190}, 200, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class ActionTest : public EngineFixture {
protected:
    Ref<Node> addNode() {
        Ref<Node> n = Node::create();
        scene_->addChild(n);
        return n;
    }
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runEmptyScene();
    }
    Scene* scene_ = nullptr;
};

TEST_F(ActionTest, InterpolatesLinearlyOnTheWay) {
    Ref<Node> n = addNode();
    n->setOpacity(255);
    n->runAction(MoveTo::create(0.5f, {300, 0}));
    n->runAction(FadeOut::create(0.5f));
    runFrames(15);
    EXPECT_NEAR(n->getPositionX(), 150.0f, 1e-3f);
    // 255 * (1 - 0.5) = 127.5, rounded down.
    EXPECT_EQ(n->getOpacity(), 127);
}

TEST_F(ActionTest, SequenceRunsItsCallbackWhenReachedAndEndsInRemoveSelf) {
    bool called = false;
    std::uint64_t calledOn = 0;
    Ref<Node> n = addNode();
    Node* raw = n.get();
    n->runAction(Sequence::create({MoveBy::create(0.1f, {60, 0}), CallFunc::create([&] {
                                       called = true;
                                       calledOn = Director::instance().totalFrames();
                                   }),
                                   RemoveSelf::create(), MoveBy::create(1.0f, {100, 0})}));
    n.reset();
    runFrames(5);
    EXPECT_FALSE(called);
    ASSERT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(raw->getPositionX(), 50.0f);
    runFrames(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(calledOn, 6u);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(Director::instance().scheduler().actionCount(), 0u);
}

TEST_F(ActionTest, RepeatForeverLoopsWithoutDriftAndStopsOnRequest) {
    Ref<Node> n = addNode();
    Action* loop = n->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.1f, {12, 0}), MoveBy::create(0.1f, {-12, 0})})));
    for (int round = 0; round < 50; ++round) {
        runFrames(6);
        EXPECT_FLOAT_EQ(n->getPositionX(), 12.0f) << "round " << round;
        runFrames(6);
        EXPECT_NEAR(n->getPositionX(), 0.0f, 1e-4f) << "round " << round;
    }
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAction(loop);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    float x = n->getPositionX();
    runFrames(3);
    EXPECT_EQ(n->getPositionX(), x);
}

class FrameRecorder : public Node {
public:
    void setDisplayFrame(SpriteFrame* frame) override {
        shown.push_back({frame, Director::instance().totalFrames()});
    }
    std::vector<std::pair<SpriteFrame*, std::uint64_t>> shown;
};

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelayAndKeepsTheLast) {
    std::vector<Ref<SpriteFrame>> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(SpriteFrame::create({i * 10.0f, 0, 10, 10}, {10, 10}));
    }
    Ref<FrameRecorder> n = makeRef<FrameRecorder>();
    scene_->addChild(n);
    auto animate = Animate::create(Animation::create(frames, 0.1f, 2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    n->runAction(animate);
    runFrames(40);
    using Shown = std::pair<SpriteFrame*, std::uint64_t>;
    std::vector<Shown> expected = {{frames[0].get(), 1},  {frames[1].get(), 6},  {frames[2].get(), 12},
                                   {frames[0].get(), 18}, {frames[1].get(), 24}, {frames[2].get(), 30}};
    EXPECT_EQ(n->shown, expected);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionStartedInsideAScheduleFirstStepsInTheNextFrame) {
    Ref<Node> n = addNode();
    n->scheduleOnce([&n](float) { n->runAction(MoveBy::create(1.0f, {60, 0})); }, 0.0f, "start");
    runFrames(1);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 1.0f);
}

} // namespace
} // namespace engine
