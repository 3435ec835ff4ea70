// The director: the scene fade, input held during it, the zero fade and reset.
#include "engine/core/Director.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/FrameScratch.h"
#include "engine/scene/ColorLayer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A scene that notes when it enters and exits and which of its listeners heard a touch.
class NotingScene : public Scene {
public:
    NotingScene(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ":enter@" + std::to_string(Director::instance().totalFrames()));
    }
    void onExit() override {
        log_->push_back(name_ + ":exit@" + std::to_string(Director::instance().totalFrames()));
        Scene::onExit();
    }
    void listenForTouches() {
        Ref<TouchListener> l = TouchListener::create();
        l->onTouchBegan = [this](const Touch&) {
            log_->push_back(name_ + ":touch");
            return true;
        };
        Director::instance().events().addListener(l, this);
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

// A node that adds light, as sparks do.
class Glow : public Node {
public:
    void draw(DrawList& list, const Affine&, float) override {
        const Color4 c{255, 200, 0, 200};
        const Vertex corners[4] = {{10, 10, 0, 1, c}, {20, 10, 1, 1, c}, {20, 20, 1, 0, c}, {10, 20, 0, 0, c}};
        list.addQuad(nullptr, corners, BlendMode::Additive);
    }
};

class DirectorTest : public EngineFixture {
protected:
    Ref<NotingScene> makeScene(const std::string& name, Color4 fill) {
        Ref<NotingScene> s = makeRef<NotingScene>(name, &log_);
        s->addChild(ColorLayer::create(fill, 640, 1136));
        s->listenForTouches();
        return s;
    }
    // The fill colour drawn this frame (darkened by the fade), and the one quad drawn.
    Color4 shownFill() const {
        const auto& v = Director::instance().drawList().vertices();
        EXPECT_EQ(v.size(), 4u) << "the fade draws nothing over the scene";
        return v.empty() ? Color4{} : v[0].color;
    }
    Log log_;
};

TEST_F(DirectorTest, FadeShowsOldThenNewThroughBlackAndEndsOnItsLastFrame) {
    const Color4 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    runScene(makeScene("old", red));
    runFrames(1);
    Director::instance().replaceScene(makeScene("new", blue), 0.3f);
    EXPECT_TRUE(Director::instance().isTransitioning());

    std::vector<Color4> frames;
    std::vector<int> black;
    for (int i = 0; i < 18; ++i) {
        runFrames(1);
        frames.push_back(shownFill());
        black.push_back(Director::instance().fadeBlackOpacity());
    }
    // Frames 1..8 of the fade: red darkening; frame 9 on: blue lightening. Each colour is the
    // scene's darkened as black of the fade's opacity drawn over it would make it.
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE("fade frame " + std::to_string(i + 1));
        const int keep = 255 - black[i];
        const Color4 under = i < 8 ? red : blue;
        EXPECT_EQ(frames[i], Color4(static_cast<std::uint8_t>((under.r * keep + 127) / 255), 0,
                                    static_cast<std::uint8_t>((under.b * keep + 127) / 255), 255));
    }
    EXPECT_LT(black[0], black[4]);
    EXPECT_GT(black[8], 240);
    EXPECT_LT(black[12], black[8]);
    EXPECT_EQ(frames[17], blue) << "the last step of the fade shows the new scene clear";
    EXPECT_FALSE(Director::instance().isTransitioning());
    EXPECT_EQ(log_, (Log{"old:enter@0", "new:enter@1", "old:exit@19"}));
}

// Added light saturates, so darkening its colours would not look like black drawn over it.
TEST_F(DirectorTest, AFadeOverAddedLightDrawsItsBlack) {
    const Color4 red{255, 0, 0, 255};
    Ref<NotingScene> glowing = makeScene("old", red);
    glowing->addChild(makeRef<Glow>());
    runScene(glowing);
    Director::instance().replaceScene(makeScene("new", red), 0.3f);
    runFrames(4);
    const auto& v = Director::instance().drawList().vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, red);
    EXPECT_EQ(v[8].color, (Color4{0, 0, 0, Director::instance().fadeBlackOpacity()}));
    EXPECT_GT(Director::instance().fadeBlackOpacity(), 0);
}

TEST_F(DirectorTest, NobodyHearsInputDuringTheFadeAndTheNewSceneDoesAfter) {
    runScene(makeScene("old", {255, 0, 0, 255}));
    tap({10, 10});
    Director::instance().replaceScene(makeScene("new", {0, 0, 255, 255}), 0.3f);
    // Two frames a tap: the fade's 18 steps (frames 3 to 20) end with the 9th tap.
    for (int i = 0; i < 9; ++i) {
        tap({10, 10});
    }
    EXPECT_FALSE(Director::instance().isTransitioning());
    tap({10, 10});
    EXPECT_EQ(log_, (Log{"old:enter@0", "old:touch", "new:enter@2", "old:exit@20", "new:touch"}));
}

TEST_F(DirectorTest, InputQueuedAfterAHandlerStartsAFadeIsDropped) {
    Ref<NotingScene> next = makeScene("new", {0, 0, 255, 255});
    Ref<NotingScene> first = makeScene("old", {255, 0, 0, 255});
    Ref<TouchListener> l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](const Touch&) {
        Director::instance().replaceScene(next, 0.3f);
        return true;
    };
    Director::instance().events().addListener(l, first->children().front().get());
    runScene(first);
    Director::instance().events().touchBegan(0, {5, 5});
    Director::instance().events().touchEnded(0, {5, 5});
    Director::instance().events().touchBegan(1, {5, 5});
    runFrames(1);
    EXPECT_EQ(log_, (Log{"old:enter@0", "new:enter@1"}));
    EXPECT_EQ(Director::instance().events().queuedCount(), 0u);
}

TEST_F(DirectorTest, ZeroFadeSwapsWithinTheStepAndResetStartsClean) {
    runScene(makeScene("old", {255, 0, 0, 255}));
    Director::instance().replaceScene(makeScene("new", {0, 0, 255, 255}), 0.0f);
    runFrames(1);
    EXPECT_EQ(log_, (Log{"old:enter@0", "new:enter@0", "old:exit@1"}));
    EXPECT_EQ(shownFill(), (Color4{0, 0, 255, 255}));

    FrameScratch::keep("frame text");
    Director::instance().scheduler().schedule(
        nullptr, [](float) {}, 0.0f, "global");
    runFrames(1);
    EXPECT_EQ(FrameScratch::size(), 0u);
    Director::instance().reset();
    EXPECT_EQ(Director::instance().runningScene(), nullptr);
    EXPECT_EQ(Director::instance().totalFrames(), 0u);
    EXPECT_FALSE(Director::instance().scheduler().isScheduled(nullptr, "global"));
    EXPECT_EQ(Director::instance().events().touchListenerCount(), 0u);
    EXPECT_EQ(log_.back(), "new:exit@2");
}

TEST_F(DirectorTest, EndingFromInsideAnActionOrAHandlerIsSafe) {
    Ref<NotingScene> scene = makeScene("s", {1, 2, 3, 255});
    Node* fill = scene->children().front().get();
    fill->runAction(CallFunc::create([] { Director::instance().end(); }));
    Ref<Node> later = Node::create();
    scene->addChild(later);
    later->runAction(MoveBy::create(1.0f, {1, 0}));
    runScene(scene);
    scene.reset();
    runFrames(1);
    EXPECT_TRUE(Director::instance().hasEnded());
    EXPECT_EQ(Director::instance().runningScene(), nullptr);
    EXPECT_EQ(Director::instance().scheduler().actionCount(), 0u);

    Director::instance().reset();
    runScene(makeScene("t", {1, 2, 3, 255}));
    Ref<TouchListener> l = TouchListener::create();
    l->onTouchBegan = [](const Touch&) {
        Director::instance().end();
        return true;
    };
    Director::instance().events().addListener(l,
                                              Director::instance().runningScene()->children().front().get());
    tap({5, 5});
    EXPECT_TRUE(Director::instance().hasEnded());
    EXPECT_EQ(Director::instance().runningScene(), nullptr);
}

class CountingRenderer : public Renderer {
public:
    void render(const DrawList& list) override {
        ++frames;
        quads = list.vertices().size() / 4;
    }
    int frames = 0;
    std::size_t quads = 0;
};

TEST_F(DirectorTest, HandsEachFrameToTheRenderer) {
    CountingRenderer renderer;
    Director::instance().setRenderer(&renderer);
    runScene(makeScene("s", {1, 2, 3, 255}));
    runFrames(3);
    Director::instance().setRenderer(nullptr);
    runFrames(1);
    EXPECT_EQ(renderer.frames, 3);
    EXPECT_EQ(renderer.quads, 1u);
}

} // namespace
} // namespace engine
