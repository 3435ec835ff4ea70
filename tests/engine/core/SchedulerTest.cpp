// The scheduler: intervals on their frames for an hour, updates, and changes made inside a callback.
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::uint64_t frameNow() {
    return Director::instance().totalFrames();
}

// A screen-like layer with member-function schedules, as the game's screens use them.
class Ticker : public Layer {
public:
    void update(float dt) override {
        updates.push_back(frameNow());
        lastDt = dt;
    }
    void everySecond(float elapsed) {
        seconds.push_back(frameNow());
        elapsedSeen.push_back(elapsed);
    }
    std::vector<std::uint64_t> updates;
    std::vector<std::uint64_t> seconds;
    std::vector<float> elapsedSeen;
    float lastDt = 0.0f;
};

class SchedulerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runEmptyScene();
        ticker_ = makeRef<Ticker>();
        scene_->addChild(ticker_);
    }
    Scene* scene_ = nullptr;
    Ref<Ticker> ticker_;
};

TEST_F(SchedulerTest, OneSecondIntervalFiresOnEverySixtiethFrame) {
    ticker_->schedule(&Ticker::everySecond, 1.0f);
    EXPECT_TRUE(ticker_->isScheduled(&Ticker::everySecond));
    runFrames(59);
    EXPECT_TRUE(ticker_->seconds.empty());
    runFrames(3600 - 59);
    ASSERT_EQ(ticker_->seconds.size(), 60u);
    for (std::size_t i = 0; i < ticker_->seconds.size(); ++i) {
        EXPECT_EQ(ticker_->seconds[i], 60u * (i + 1)) << "firing " << i;
        EXPECT_NEAR(ticker_->elapsedSeen[i], 1.0f, 1e-3f);
    }
}

TEST_F(SchedulerTest, OneSecondIntervalStaysOnTheSixtiethFrameForAnHour) {
    // Each firing comes a hair early (sixty single-precision 1/60 s add up to just under 1 s); that
    // hair must not be owed to the next second, or the firings slip a frame after some minutes.
    Scheduler scheduler;
    std::vector<long> fired;
    long frame = 0;
    scheduler.schedule(
        nullptr, [&](float) { fired.push_back(frame); }, 1.0f, "tick");
    for (frame = 1; frame <= 60L * 3600; ++frame) {
        scheduler.update(1.0f / 60.0f);
    }
    ASSERT_EQ(fired.size(), 3600u);
    for (std::size_t i = 0; i < fired.size(); ++i) {
        ASSERT_EQ(fired[i], 60L * static_cast<long>(i + 1)) << "firing " << i;
    }
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameWithTheFrameDt) {
    ticker_->scheduleUpdate();
    ticker_->scheduleUpdate();
    runFrames(3);
    EXPECT_EQ(ticker_->updates, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(ticker_->lastDt, 1.0f / 60.0f);
    ticker_->unscheduleUpdate();
    runFrames(2);
    EXPECT_EQ(ticker_->updates.size(), 3u);
}

TEST_F(SchedulerTest, UnschedulingInsideACallbackStopsItAndLaterEntriesOfThePass) {
    std::vector<std::string> calls;
    ticker_->schedule(
        [&](float) {
            calls.push_back("a");
            ticker_->unschedule("a");
            ticker_->unschedule("b");
        },
        "a");
    ticker_->schedule([&](float) { calls.push_back("b"); }, "b");
    ticker_->schedule([&](float) { calls.push_back("c"); }, "c");
    runFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "c", "c"}));
}

TEST_F(SchedulerTest, SchedulingInsideACallbackStartsInTheNextPass) {
    std::vector<std::uint64_t> inner;
    ticker_->scheduleOnce(
        [&](float) { ticker_->schedule([&](float) { inner.push_back(frameNow()); }, "inner"); }, 0.0f,
        "outer");
    runFrames(3);
    EXPECT_EQ(inner, (std::vector<std::uint64_t>{2, 3}));
    EXPECT_FALSE(ticker_->isScheduled("outer"));
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesItAndScheduleOnceFiresOnce) {
    int first = 0, second = 0, once = 0;
    ticker_->schedule([&](float) { ++first; }, "k");
    ticker_->schedule([&](float) { ++second; }, 0.5f, "k");
    ticker_->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    runFrames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(once, 1);
}

TEST_F(SchedulerTest, CallbacksOfADetachedNodeWaitAndUnscheduleAllDropsThem) {
    ticker_->schedule(&Ticker::everySecond, 1.0f);
    ticker_->scheduleUpdate();
    runFrames(30);
    ticker_->removeFromParentAndCleanup(false);
    runFrames(100);
    EXPECT_EQ(ticker_->updates.size(), 30u);
    EXPECT_TRUE(ticker_->seconds.empty());
    scene_->addChild(ticker_);
    runFrames(30);
    EXPECT_EQ(ticker_->seconds, (std::vector<std::uint64_t>{160}));
    ticker_->unscheduleAllCallbacks();
    runFrames(120);
    EXPECT_EQ(ticker_->seconds.size(), 1u);
    EXPECT_EQ(ticker_->updates.size(), 60u);
}

} // namespace
} // namespace engine
