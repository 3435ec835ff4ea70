#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs the per-frame work of the scene graph: actions, per-node updates and keyed callbacks.
///
/// One pass (`update(dt)`, once a frame) runs, in this order: every action, then every node's
/// `update(dt)`, then every keyed callback, each group in the order it was registered. Entries of a
/// node run only while the node is running (inside the shown scene); entries without a node always run.
///
/// Interval timing: a callback with interval T adds each frame's dt (single precision) to its
/// elapsed time and fires when elapsed >= T - kTimeTolerance, receiving the elapsed time; T is then
/// taken off (the remainder carries over). With dt = 1/60 s and T = 1.0 s it fires on frames 60, 120,
/// 180, ... of the schedule's life. Interval 0 fires every frame with that frame's dt.
///
/// Changes from inside a callback are safe: an entry removed during a pass is not run again (not
/// even later in the same pass); an entry added during a pass first runs in the next pass. The
/// target of each call is held alive for the duration of the call.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `target->update(dt)` every frame. Scheduling twice has no extra effect.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    /// Calls `callback` every `interval` seconds under (`target`, `key`); `repeat` is the number of
    /// calls after which it stops by itself (0: for ever). Scheduling an existing key replaces its
    /// callback, interval and repeat and keeps its elapsed time. `target` may be null (always runs).
    void schedule(Node* target, std::function<void(float)> callback, float interval, std::string key,
                  unsigned repeat = 0);
    void unschedule(Node* target, std::string_view key);
    bool isScheduled(const Node* target, std::string_view key) const;
    /// Drops the keyed callbacks and the update of `target` (not its actions).
    void unscheduleAllFor(Node* target);

    /// Starts `action` on `target`; the scheduler holds the action until it is done or stopped.
    void addAction(Ref<Action> action, Node* target);
    /// Stops `action` (null or unknown: nothing).
    void removeAction(Action* action);
    void removeAllActionsFor(Node* target);
    std::size_t actionCountFor(const Node* target) const;
    /// Actions of every node, running or waiting.
    std::size_t actionCount() const;

    /// Everything of `target`: actions, update, callbacks. Called when a node is cleaned up or dies.
    void removeAllFor(Node* target);

    /// One pass with the frame's dt in seconds.
    void update(float dt);
    /// Drops every entry and action (for a fresh start).
    void clear();

private:
    struct Timer;
    struct Running;
    void compact();

    std::vector<Running> actions_;
    std::vector<Node*> updates_;
    std::vector<Timer> timers_;
    std::vector<Running> newActions_;
    std::vector<Node*> newUpdates_;
    std::vector<Timer> newTimers_;
    bool inPass_ = false;
    bool dirty_ = false;
};

} // namespace engine
