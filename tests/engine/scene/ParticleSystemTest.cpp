// The particle emitter: its file, gravity, its end, repeatable seeds and pictures outside the data.
#include "engine/scene/ParticleSystem.h"

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::ParticleSystem;

namespace {

class ParticleSystemTest : public engine::EngineFixture {
protected:
    const engine::DrawList& frame() const { return engine::Director::instance().drawList(); }
};

ParticleSystem::Config burst() {
    ParticleSystem::Config c;
    c.maxParticles = 50;
    c.duration = 0.1f;
    c.emissionRate = 300.0f;
    c.life = 0.5f;
    c.speed = 100.0f;
    c.speedVariance = 50.0f;
    c.angleVariance = 180.0f;
    return c;
}

TEST_F(ParticleSystemTest, ReadsItsFileAndMovesUnderGravity) {
    std::string path = (tempDir() / "sparks.plist").string();
    std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>maxParticles</key><integer>5</integer>
 <key>duration</key><real>-1</real>
 <key>emissionRate</key><real>600</real>
 <key>particleLifespan</key><real>1</real>
 <key>angle</key><real>0</real>
 <key>speed</key><real>60</real>
 <key>gravityx</key><real>0</real>
 <key>gravityy</key><real>-120</real>
 <key>startParticleSize</key><real>10</real>
 <key>finishParticleSize</key><real>20</real>
 <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
 <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
 <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>
 <key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>0</real>
 <key>blendAdditive</key><true/>
</dict></plist>)";
    engine::Ref<ParticleSystem> sparks = ParticleSystem::create(path);
    ASSERT_TRUE(sparks);
    EXPECT_TRUE(sparks->config().additive);
    sparks->setPosition(100.0f, 200.0f);
    runEmptyScene()->addChild(sparks);

    runFrames(1);
    EXPECT_EQ(sparks->getParticleCount(), 5u); // capped by maxParticles

    // Half a life later: moved right at 60 pt/s while gravity pulled down; grown half way
    // from 10 to 20 points, and half faded.
    runFrames(30);
    ASSERT_EQ(frame().vertices().size(), 5u * 4u);
    const engine::Vertex& bl = frame().vertices()[0];
    const engine::Vertex& tr = frame().vertices()[2];
    EXPECT_NEAR((bl.x + tr.x) / 2, 100.0f + 30.0f, 0.5f);
    EXPECT_LT((bl.y + tr.y) / 2, 200.0f - 10.0f);
    EXPECT_NEAR(tr.x - bl.x, 15.0f, 0.5f);
    EXPECT_EQ(bl.color.r, 255);
    EXPECT_EQ(bl.color.g, 0);
    EXPECT_NEAR(bl.color.a, 128, 6);
    // An additive system adds its light to what is under it.
    ASSERT_EQ(frame().batches().size(), 1u);
    EXPECT_EQ(frame().batches()[0].blend, engine::BlendMode::Additive);

    EXPECT_FALSE(ParticleSystem::create((tempDir() / "none.plist").string()));
}

TEST_F(ParticleSystemTest, RemovesItselfAfterDurationAndLastLife) {
    engine::Scene* scene = runEmptyScene();
    engine::Ref<ParticleSystem> kept = ParticleSystem::create(burst());
    engine::Ref<ParticleSystem> removed = ParticleSystem::create(burst());
    removed->setAutoRemoveOnFinish(true);
    scene->addChild(kept);
    scene->addChild(removed);

    runFrames(6); // the 0.1 s of emission
    EXPECT_EQ(removed->getParticleCount(), 30u);
    runFrames(1);
    EXPECT_FALSE(removed->isActive());
    runFrames(28); // 35 frames: the last particles, born at 0.1 s, still have a few frames to live
    EXPECT_EQ(removed->parent(), scene);
    EXPECT_GT(removed->getParticleCount(), 0u);

    runFrames(2); // past 0.6 s everything has died
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(kept->parent(), scene);
    EXPECT_EQ(kept->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto run = [this](std::uint32_t seed) {
        engine::Director::instance().reset();
        engine::Random::seed(seed);
        runEmptyScene()->addChild(ParticleSystem::create(burst()));
        runFrames(10);
        std::vector<float> xs;
        for (const engine::Vertex& v : frame().vertices()) {
            xs.push_back(v.x);
        }
        return xs;
    };
    std::vector<float> first = run(7);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

// A particle file may name only a picture inside the game's data: a picture that exists but is
// named by an absolute path, or by one climbing out of the file's folder, refuses the file.
TEST_F(ParticleSystemTest, APictureOutsideTheDataRefusesTheFile) {
    std::filesystem::create_directories(tempDir() / "fx");
    std::filesystem::create_directories(tempDir() / "outside");
    const std::string picture = (tempDir() / "outside" / "spark.png").string();
    std::ofstream(picture) << "a picture";
    for (const std::string& name : {picture, std::string("../outside/spark.png")}) {
        SCOPED_TRACE(name);
        const std::string path = (tempDir() / "fx" / "fx.plist").string();
        std::ofstream(path) << "<plist><dict><key>textureFileName</key><string>" + name +
                                   "</string></dict></plist>";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ParticleSystem::create(path));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("fx.plist: picture path " + name + " lies outside the game's data"),
                  std::string::npos)
            << err;
    }
}

} // namespace
