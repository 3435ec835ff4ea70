#pragma once

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace engine {

/// A headless engine for tests: a 640 x 1136 frame and design area, a clean director, the random
/// source seeded, the clock set, a recording audio engine and a settings store in a temporary file.
///
/// Input goes through the real dispatch: design points are turned into frame pixels and queued as
/// the platform would queue them, and each input call then runs one frame (so the handlers have run
/// when it returns). Frames run at dt = 1/60 s in single precision.
class EngineFixture : public ::testing::Test {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr std::int64_t kStartTime = 1'700'000'000;
    static constexpr std::uint32_t kSeed = 12345;

protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets the frame in pixels and the design area in points (before building scenes).
    void setScreen(Size framePixels, Size design);
    /// Makes an empty scene, shows it at once and returns it (held by the director).
    Scene* runEmptyScene();
    /// Shows `scene` at once.
    void runScene(Ref<Scene> scene);

    void runFrames(int frames);
    void tap(Vec2 design);
    void press(int id, Vec2 design);
    void move(int id, Vec2 design);
    void release(int id, Vec2 design);
    void cancel(int id, Vec2 design);
    /// Press at `from`, `frames` moves in equal steps ending at `to` (one frame each), release at `to`.
    void swipe(Vec2 from, Vec2 to, int frames);
    /// The back key pressed and released, then one frame.
    void pressBack();
    /// One accelerometer reading (in g), then one frame.
    void accelerate(double x, double y, double z);

    RecordingAudio& audio() { return *audio_; }
    const std::filesystem::path& tempDir() const { return dir_; }

private:
    Vec2 toPixels(Vec2 design) const;

    RecordingAudio* audio_ = nullptr;
    std::filesystem::path dir_;
    double sensorTime_ = 0.0;
};

} // namespace engine
