// The node: child order, look-ups, transforms, running inside the scene, removal and drawing order.
#include "engine/scene/Node.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ColorLayer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Records its own destruction, so a test can see when the last share went.
class Probe : public Node {
public:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (const Ref<Node>& c : parent.children()) {
        tags.push_back(c->getTag());
    }
    return tags;
}

Ref<Node> tagged(int tag) {
    Ref<Node> n = Node::create();
    n->setTag(tag);
    return n;
}

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class NodeTest : public EngineFixture {};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Ref<Node> parent = Node::create();
    parent->addChild(tagged(1), 0);
    parent->addChild(tagged(2), -1);
    parent->addChild(tagged(3), 5);
    parent->addChild(tagged(4), 0);
    parent->addChild(tagged(5), -1);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 5, 1, 4, 3}));

    // A reordered child goes after the children already at its new z.
    parent->reorderChild(parent->getChildByTag(1), 0);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 5, 4, 1, 3}));
    parent->reorderChild(parent->getChildByTag(3), -1);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 5, 3, 4, 1}));
}

TEST_F(NodeTest, LooksUpByTagAndName) {
    Ref<Node> parent = Node::create();
    Ref<Node> a = tagged(7);
    a->setName("MenuLayer");
    parent->addChild(a, 0, 9);
    EXPECT_EQ(parent->getChildByTag(9), a.get());
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByName("MenuLayer"), a.get());
    EXPECT_EQ(parent->getChildByName("Menu"), nullptr);
    EXPECT_EQ(a->parent(), parent.get());
}

// A child that has a parent already, or a node added to itself: a Debug build stops at the call
// that broke the rule; the other builds leave the tree as it was.
TEST_F(NodeTest, AddingAChildThatHasAParentBreaksAPrecondition) {
    Ref<Node> parent = Node::create();
    Ref<Node> a = Node::create();
    parent->addChild(a);
    Ref<Node> other = Node::create();
#ifdef NDEBUG
    other->addChild(a);
    other->addChild(other);
    EXPECT_EQ(a->parent(), parent.get());
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(other->addChild(a), "child->parent_ == nullptr.*has a parent already");
    EXPECT_DEATH(other->addChild(other), "its own child");
#endif
}

struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Rect box;                // expected bounding box in the parent
    Vec2 local, parentPoint; // a local point and where it lands in the parent
};

class NodeTransformTest : public EngineFixture, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, AnchorScaleAndRotationPlaceTheContent) {
    const TransformCase& c = GetParam();
    Ref<Node> n = Node::create();
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    Rect box = n->getBoundingBox();
    expectNear(box.origin, c.box.origin);
    EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3f);
    expectNear(n->nodeToParentTransform().apply(c.local), c.parentPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {10, 20, 100, 50}, {0, 0}, {10, 20}},
        TransformCase{"centred",
                      {200, 300},
                      {0.5f, 0.5f},
                      {100, 50},
                      1,
                      1,
                      0,
                      {150, 275, 100, 50},
                      {50, 25},
                      {200, 300}},
        TransformCase{"scaled about the anchor",
                      {200, 300},
                      {0.5f, 0.5f},
                      {100, 50},
                      2,
                      0.5f,
                      0,
                      {100, 287.5f, 200, 25},
                      {100, 50},
                      {300, 312.5f}},
        // Clockwise: the local +x axis turns to point down (-y).
        TransformCase{"rotated 90 clockwise",
                      {0, 0},
                      {0, 0},
                      {100, 50},
                      1,
                      1,
                      90,
                      {0, -100, 50, 100},
                      {100, 0},
                      {0, -100}},
        TransformCase{"top-right anchor",
                      {640, 1136},
                      {1, 1},
                      {64, 36},
                      1,
                      1,
                      0,
                      {576, 1100, 64, 36},
                      {64, 36},
                      {640, 1136}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            ch = (ch == ' ' || ch == '-') ? '_' : ch;
        }
        return n;
    });

TEST_F(NodeTest, ConvertsBetweenWorldAndNestedNodeSpace) {
    Ref<Node> outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2.0f);
    Ref<Node> inner = Node::create();
    inner->setContentSize({10, 10});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(20, 30);
    outer->addChild(inner);

    // (0,0) of inner is its bottom-left corner: (15, 25) in outer, so (130, 150) in the world.
    expectNear(inner->convertToWorldSpace({0, 0}), {130, 150});
    expectNear(inner->convertToNodeSpace({140, 160}), {5, 5});
    Vec2 there = inner->convertToWorldSpace({3, 7});
    expectNear(inner->convertToNodeSpace(there), {3, 7});
}

TEST_F(NodeTest, RunsOnlyInsideTheShownSceneAndEntersChildrenAddedLater) {
    Scene* scene = runEmptyScene();
    Ref<Node> branch = Node::create();
    Ref<Node> leaf = Node::create();
    branch->addChild(leaf);
    EXPECT_FALSE(leaf->isRunning());
    scene->addChild(branch);
    EXPECT_TRUE(branch->isRunning());
    EXPECT_TRUE(leaf->isRunning());
    branch->removeFromParentAndCleanup(false);
    EXPECT_FALSE(leaf->isRunning());
}

TEST_F(NodeTest, RemovingWithCleanupStopsActionsAndSchedulesAndReleases) {
    Scene* scene = runEmptyScene();
    bool destroyed = false;
    Probe* probe = new Probe(&destroyed);
    scene->addChild(Ref<Node>(probe));
    Ref<Node> grandchild = Node::create();
    probe->addChild(grandchild);
    int calls = 0;
    probe->schedule([&calls](float) { ++calls; }, "tick");
    probe->runAction(MoveBy::create(1.0f, {10, 0}));
    grandchild->runAction(DelayTime::create(1.0f));
    runFrames(1);
    EXPECT_EQ(calls, 1);

    scene->removeChild(probe);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Director::instance().scheduler().actionCount(), 0u);
    runFrames(2);
    EXPECT_EQ(calls, 1);
}

// Several children removed in one call leave as each would alone: out of the running scene,
// their actions stopped, released, and the others kept in their order; a stranger is ignored.
TEST_F(NodeTest, RemovingSeveralChildrenAtOnceIsRemovingEachAndKeepsTheRestInOrder) {
    Scene* scene = runEmptyScene();
    Ref<Node> parent = Node::create();
    scene->addChild(parent);
    bool destroyed[2] = {false, false};
    Node* gone[] = {new Probe(&destroyed[0]), nullptr, new Probe(&destroyed[1]), nullptr};
    parent->addChild(tagged(1));
    parent->addChild(Ref<Node>(gone[0]));
    parent->addChild(tagged(2));
    parent->addChild(Ref<Node>(gone[2]));
    parent->addChild(tagged(3));
    gone[0]->runAction(MoveBy::create(1.0f, {10, 0}));
    Ref<Node> stranger = tagged(9);
    scene->addChild(stranger);
    gone[1] = stranger.get();

    parent->removeChildren(gone);
    EXPECT_TRUE(destroyed[0]);
    EXPECT_TRUE(destroyed[1]);
    EXPECT_EQ(Director::instance().scheduler().actionCount(), 0u);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stranger->parent(), scene);
}

TEST_F(NodeTest, DetachedWithoutCleanupKeepsActionsWaitingUntilAddedAgain) {
    Scene* scene = runEmptyScene();
    Ref<Node> n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    runFrames(1);
    n->removeFromParentAndCleanup(false);
    runFrames(10);
    EXPECT_FLOAT_EQ(n->getPositionX(), 1.0f);
    scene->addChild(n);
    runFrames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 2.0f);
}

TEST_F(NodeTest, NodeRemovedInItsOwnScheduleLivesUntilTheCallbackReturns) {
    Scene* scene = runEmptyScene();
    bool destroyed = false;
    Probe* probe = new Probe(&destroyed);
    scene->addChild(Ref<Node>(probe), 0, 42);
    bool aliveAfterRemoval = false;
    int tagAfterRemoval = 0;
    probe->schedule(
        [&, probe](float) {
            probe->removeFromParent();
            aliveAfterRemoval = !destroyed;
            tagAfterRemoval = probe->getTag();
        },
        "leave");
    runFrames(1);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_EQ(tagAfterRemoval, 42);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, DrawsNegativeZThenSelfThenTheRestWithInheritedOpacity) {
    Scene* scene = runEmptyScene();
    Ref<ColorLayer> back = ColorLayer::create({255, 0, 0, 255}, 100, 100);
    back->setOpacity(128);
    Ref<ColorLayer> below = ColorLayer::create({0, 255, 0, 255}, 10, 10);
    Ref<ColorLayer> above = ColorLayer::create({0, 0, 255, 255}, 10, 10);
    Ref<ColorLayer> hidden = ColorLayer::create({9, 9, 9, 255}, 10, 10);
    hidden->setVisible(false);
    hidden->addChild(ColorLayer::create({8, 8, 8, 255}, 5, 5));
    back->addChild(above, 1);
    back->addChild(below, -1);
    back->addChild(hidden, 2);
    back->setPosition(20, 30);
    scene->addChild(back);
    runFrames(1);

    const DrawList& list = Director::instance().drawList();
    ASSERT_EQ(list.vertices().size(), 12u);
    const auto& v = list.vertices();
    EXPECT_EQ(v[0].color, (Color4{0, 255, 0, 128}));
    EXPECT_EQ(v[4].color, (Color4{255, 0, 0, 128}));
    EXPECT_EQ(v[8].color, (Color4{0, 0, 255, 128}));
    // Corners in the order bottom-left, bottom-right, top-right, top-left, in world points.
    EXPECT_FLOAT_EQ(v[4].x, 20.0f);
    EXPECT_FLOAT_EQ(v[4].y, 30.0f);
    EXPECT_FLOAT_EQ(v[6].x, 120.0f);
    EXPECT_FLOAT_EQ(v[6].y, 130.0f);
    EXPECT_FLOAT_EQ(v[0].x, 20.0f);
}

} // namespace
} // namespace engine
