// The idle watch: the panel after more than a minute idle, and which layer is the running screen.
#include "screens/IdleWatch.h"
#include "screens/Screen.h"
#include "tests/screens/ScreenFixture.h"

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"

namespace {

class IdleWatchTest : public ScreenFixture {};

// A screen that counts what the shell asks of it.
class CountingScreen : public engine::Layer, public Screen {
public:
    void enterForeground() override { ++foregrounds; }
    int foregrounds = 0;
};

TEST_F(IdleWatchTest, OpensThePanelOnlyAfterMoreThanAMinuteOfUnheldIdleSeconds) {
    engine::Ref<engine::Layer> screen = engine::Layer::create();
    IdleWatch idle(*screen);

    // Sixty checks of one second reach the limit but do not pass it; the sixty-first does, once.
    for (int second = 1; second <= 60; ++second) {
        ASSERT_FALSE(idle.checkSleep(1.0f, false)) << "second " << second;
    }
    EXPECT_FLOAT_EQ(idle.idleSeconds(), 60.0f);
    EXPECT_TRUE(idle.checkSleep(1.0f, false));
    EXPECT_FLOAT_EQ(idle.idleSeconds(), 0.0f);

    // Input starts the count again.
    for (int second = 0; second < 59; ++second) {
        idle.checkSleep(1.0f, false);
    }
    idle.reset();
    EXPECT_FALSE(idle.checkSleep(1.0f, false));
    EXPECT_FLOAT_EQ(idle.idleSeconds(), 1.0f);

    // A dialog holds the count at 0.
    for (int second = 0; second < 100; ++second) {
        ASSERT_FALSE(idle.checkSleep(1.0f, true));
    }
    EXPECT_FLOAT_EQ(idle.idleSeconds(), 0.0f);

    // So does a panel on the screen (tag 10000), and the count starts from 0 once it has gone.
    EXPECT_FALSE(idle.hasPanel());
    engine::Ref<engine::Layer> panel = engine::Layer::create();
    screen->addChild(panel, IdleWatch::kPanelZ, IdleWatch::kPanelTag);
    EXPECT_TRUE(idle.hasPanel());
    for (int second = 0; second < 100; ++second) {
        ASSERT_FALSE(idle.checkSleep(1.0f, false));
    }
    screen->removeChild(panel.get());
    EXPECT_FALSE(IdleWatch::hasPanel(*screen));
    EXPECT_FALSE(idle.checkSleep(59.5f, false));
    EXPECT_TRUE(idle.checkSleep(1.0f, false));
}

TEST_F(IdleWatchTest, TheRunningScreenIsTheSceneLayerThatIsAScreen) {
    EXPECT_EQ(runningScreen(), nullptr);
    engine::Scene* plain = runEmptyScene();
    plain->addChild(engine::Layer::create());
    EXPECT_EQ(runningScreen(), nullptr);

    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    engine::Ref<CountingScreen> layer = engine::makeRef<CountingScreen>();
    scene->addChild(layer);
    runScene(scene);
    Screen* screen = runningScreen();
    ASSERT_EQ(screen, static_cast<Screen*>(layer.get()));
    screen->enterForeground();
    screen->resumeFromPause();
    screen->leaveFromPause();
    EXPECT_EQ(layer->foregrounds, 1);
}

} // namespace
