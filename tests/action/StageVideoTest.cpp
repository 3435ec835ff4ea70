// The stage selection's reward video on the desktop player's host: the placeholder video pays
// after its 5 s and a skipped one pays nothing, seen from the screen the player is looking at.
#include "action/SelectStageLayer.h"
#include "app/bridge/Host.h"
#include "desktop/DesktopHost.h"
#include "desktop/UrlOpener.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "services/Helper.h"
#include "tests/action/StagesFixture.h"

#include <memory>

namespace {

// Opens nothing.
class NoOpener : public UrlOpener {
protected:
    bool launch(const std::vector<std::string>&) override { return true; }
};

class StageVideoTest : public StagesFixture {
protected:
    void SetUp() override {
        StagesFixture::SetUp();
        DesktopHost::Config config;
        config.headless = true;
        desktop = std::make_unique<DesktopHost>(config, opener, [](const std::string&) {});
        Host::setCurrent(desktop.get());
    }
    void TearDown() override {
        Host::setCurrent(nullptr);
        desktop.reset();
        StagesFixture::TearDown();
    }
    // Frames as the desktop player runs them: the host's overlays advance beside the game.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            desktop->beginFrame();
            desktop->update(kFrameSeconds);
            runFrames(1);
        }
    }
    SelectStageLayer* waitingStage() {
        Helper::saveStage(2);
        Helper::saveLastPlayDate(2, kStartTime);
        SelectStageLayer* s = openStages();
        EXPECT_TRUE(s != nullptr && s->widgets().cannotPlayLabel->isVisible());
        return s;
    }

    NoOpener opener;
    std::unique_ptr<DesktopHost> desktop;
};

TEST_F(StageVideoTest, AVideoWatchedToItsEndOpensTheStageWithoutInput) {
    SelectStageLayer* s = waitingStage();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->widgets().movieButton->isEnabled()) << "the desktop host always has a video";
    tapOn(*s->widgets().movieButton);
    ASSERT_NE(desktop->modal(), nullptr);
    EXPECT_EQ(*desktop->modal(), DesktopHost::Modal::RewardVideo);

    play(4 * 60);
    EXPECT_TRUE(s->widgets().cannotPlayLabel->isVisible()) << "paid before the video ended";
    play(60 + 60);
    EXPECT_EQ(desktop->modal(), nullptr);
    EXPECT_TRUE(s->widgets().canPlayLabel->isVisible());
    EXPECT_TRUE(s->widgets().playButton->isEnabled());
}

TEST_F(StageVideoTest, ASkippedVideoLeavesTheStageWaiting) {
    SelectStageLayer* s = waitingStage();
    ASSERT_NE(s, nullptr);
    tapOn(*s->widgets().movieButton);
    play(60);
    EXPECT_TRUE(desktop->click({320.0f, 500.0f})) << "the video takes the click";
    EXPECT_EQ(desktop->modal(), nullptr);
    play(6 * 60);
    EXPECT_TRUE(s->widgets().cannotPlayLabel->isVisible());
    EXPECT_FALSE(s->widgets().playButton->isEnabled());
    EXPECT_EQ(Helper::getSavedLastPlayDate(2), kStartTime);
}

} // namespace
