// Work posted to the game's thread: its order, when it runs in a frame, and what a reset drops.
#include "engine/core/GameThread.h"
#include "engine/core/Director.h"
#include "engine/core/TouchListener.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using GameThreadTest = EngineFixture;

TEST_F(GameThreadTest, WorkPostedFromOtherThreadsRunsInOrderOnTheSteppingThreadAtTheNextFrame) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> ran(kThreads);
    std::vector<std::thread::id> where;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                GameThread::post([&, t, i] {
                    ran[t].push_back(i);
                    where.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    EXPECT_EQ(GameThread::pending(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_TRUE(where.empty());
    runFrames(1);
    EXPECT_EQ(GameThread::pending(), 0u);
    ASSERT_EQ(where.size(), static_cast<std::size_t>(kThreads * kEach));
    for (const std::thread::id id : where) {
        ASSERT_EQ(id, std::this_thread::get_id());
    }
    for (const auto& one : ran) {
        ASSERT_EQ(one.size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            ASSERT_EQ(one[i], i);
        }
    }
}

TEST_F(GameThreadTest, PostedWorkRunsBeforeTheFrameInputAndWhatItPostsWaitsAFrame) {
    Scene* scene = runEmptyScene();
    std::vector<std::string> log;
    Ref<TouchListener> listener = TouchListener::create();
    listener->onTouchBegan = [&](const Touch&) {
        log.push_back("touch");
        return true;
    };
    Director::instance().events().addListener(listener, scene);
    GameThread::post([&] {
        log.push_back("first");
        GameThread::post([&] { log.push_back("posted by first"); });
    });
    press(0, {320, 568});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "touch"}));
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "touch", "posted by first"}));
}

TEST_F(GameThreadTest, OnlyTheSteppingThreadIsTheGamesAndAResetDropsWhatWaits) {
    runFrames(1);
    EXPECT_TRUE(GameThread::isCurrent());
    bool elsewhere = true;
    std::thread([&] { elsewhere = GameThread::isCurrent(); }).join();
    EXPECT_FALSE(elsewhere);
    bool ran = false;
    GameThread::post([&] { ran = true; });
    Director::instance().reset();
    EXPECT_EQ(GameThread::pending(), 0u);
    runFrames(1);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace engine
