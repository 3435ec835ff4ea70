// The queue of work other threads hand to the game's thread, run at the start of a frame step.
#include "engine/core/GameThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

struct Posted {
    std::mutex lock;
    std::vector<std::function<void()>> tasks;
    std::atomic<std::thread::id> runner{};
};

Posted& posted() {
    static Posted queue;
    return queue;
}

} // namespace

void GameThread::post(std::function<void()> task) {
    Posted& queue = posted();
    const std::lock_guard guard(queue.lock);
    queue.tasks.push_back(std::move(task));
}

void GameThread::runPosted() {
    Posted& queue = posted();
    queue.runner.store(std::this_thread::get_id());
    std::vector<std::function<void()>> due;
    {
        // Taken out whole and run unlocked: a task may post, and a host thread must never wait
        // on a task's work.
        const std::lock_guard guard(queue.lock);
        due.swap(queue.tasks);
    }
    for (auto& task : due) {
        task();
    }
}

void GameThread::dropPosted() {
    Posted& queue = posted();
    std::vector<std::function<void()>> dropped;
    {
        const std::lock_guard guard(queue.lock);
        dropped.swap(queue.tasks);
    }
}

std::size_t GameThread::pending() {
    Posted& queue = posted();
    const std::lock_guard guard(queue.lock);
    return queue.tasks.size();
}

bool GameThread::isCurrent() {
    return posted().runner.load() == std::this_thread::get_id();
}

} // namespace engine
