// The headless engine fixture: frame, director, seeded random source, clock, audio and store.
#include "tests/support/EngineFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/SettingsStore.h"

#include <memory>
#include <string>
#include <unistd.h>

namespace engine {

void EngineFixture::SetUp() {
    resetProcessState();
    setScreen({640.0f, 1136.0f}, {640.0f, 1136.0f});
    View::shared().setAnimationInterval(kFrameSeconds);
    Random::seed(kSeed);
    Clock::set(kStartTime);

    auto audio = std::make_unique<RecordingAudio>();
    audio_ = audio.get();
    AudioEngine::setShared(std::move(audio));

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("engine-fixture-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SettingsStore::openShared((dir_ / "settings.db").string());
}

void EngineFixture::TearDown() {
    // Also drops a renderer a test that failed half way left installed, and a platform a test
    // of another platform's branch set.
    resetProcessState();
    audio_ = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void EngineFixture::setScreen(Size framePixels, Size design) {
    View::shared().setFrameSize(framePixels);
    View::shared().setDesignResolution(design.width, design.height);
}

Scene* EngineFixture::runEmptyScene() {
    Ref<Scene> scene = Scene::create();
    Scene* raw = scene.get();
    runScene(std::move(scene));
    return raw;
}

void EngineFixture::runScene(Ref<Scene> scene) {
    Director::instance().runWithScene(std::move(scene));
}

void EngineFixture::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::instance().step(kFrameSeconds);
    }
}

Vec2 EngineFixture::toPixels(Vec2 design) const {
    return View::shared().designToPixel(design);
}

void EngineFixture::tap(Vec2 design) {
    press(0, design);
    release(0, design);
}

void EngineFixture::press(int id, Vec2 design) {
    Director::instance().events().touchBegan(id, toPixels(design));
    runFrames(1);
}

void EngineFixture::move(int id, Vec2 design) {
    Director::instance().events().touchMoved(id, toPixels(design));
    runFrames(1);
}

void EngineFixture::release(int id, Vec2 design) {
    Director::instance().events().touchEnded(id, toPixels(design));
    runFrames(1);
}

void EngineFixture::cancel(int id, Vec2 design) {
    Director::instance().events().touchCancelled(id, toPixels(design));
    runFrames(1);
}

void EngineFixture::swipe(Vec2 from, Vec2 to, int frames) {
    press(0, from);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        move(0, from + (to - from) * t);
    }
    release(0, to);
}

void EngineFixture::pressBack() {
    Director::instance().events().keyPressed(KeyCode::Back);
    Director::instance().events().keyReleased(KeyCode::Back);
    runFrames(1);
}

void EngineFixture::accelerate(double x, double y, double z) {
    sensorTime_ += kFrameSeconds;
    Director::instance().events().accelerate({x, y, z, sensorTime_});
    runFrames(1);
}

} // namespace engine
