// One process-state reset puts every process-wide piece back.
#include "engine/core/ProcessState.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/FrameScratch.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace engine;

// Everything a test or a run can leave behind, then the one reset: each piece is as a fresh
// process has it.
TEST(ProcessState, OneResetPutsEveryProcessWidePieceBack) {
    Director::instance().runWithScene(Scene::create());
    Director::instance().step(1.0f / 60.0f);
    View::shared().setFrameSize({100.0f, 200.0f});
    View::shared().setDesignResolution(640.0f, 1252.0f);
    View::shared().setAnimationInterval(0.5f);
    FrameScratch::keep("left over");
    Clock::set(1234);
    Device::setPlatform("ios");
    SettingsStore::openShared(":memory:");
    SettingsStore::shared().setInt("left_over", 7);
    AudioEngine::setShared(std::make_unique<RecordingAudio>());
    AudioEngine::shared().playMusic("ogg/menu_bgm.ogg", true);
    Resources::addSearchPath("/left/over");

    resetProcessState();

    EXPECT_EQ(Director::instance().runningScene(), nullptr);
    EXPECT_EQ(Director::instance().totalFrames(), 0u);
    EXPECT_EQ(View::shared().frameSize().width, View().frameSize().width);
    EXPECT_EQ(View::shared().designSize().height, View().designSize().height);
    EXPECT_EQ(View::shared().animationInterval(), 1.0f / 60.0f);
    EXPECT_EQ(FrameScratch::size(), 0u);
    EXPECT_FALSE(Clock::isSet());
    EXPECT_EQ(Device::platform(), Device::kAndroid);
    EXPECT_FALSE(SettingsStore::shared().contains("left_over")) << "a fresh in-memory store";
    EXPECT_FALSE(AudioEngine::shared().isMusicPlaying()) << "the silent engine of a fresh process";
    EXPECT_TRUE(Resources::searchPaths().empty());
}

} // namespace
