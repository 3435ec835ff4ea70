// The scheduler: actions, per-node updates and keyed callbacks, run once a frame in a fixed order.
#include "engine/core/Scheduler.h"

#include "engine/actions/Action.h"
#include "engine/core/TimeTolerance.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <memory>

namespace engine {

struct Scheduler::Timer {
    Node* target = nullptr;
    std::string key;
    // Shared so that a callback replaced or dropped while it runs stays valid until it returns.
    std::shared_ptr<std::function<void(float)>> callback;
    float interval = 0.0f;
    float elapsed = 0.0f;
    unsigned repeat = 0;
    unsigned fired = 0;
    bool dead = false;
};

struct Scheduler::Running {
    Ref<Action> action;
    Node* target = nullptr;
    bool dead = false;
};

namespace {
bool active(const Node* target) {
    return target == nullptr || target->isRunning();
}

// A share of `target` for the length of a call into it, so that it cannot die inside its own callback.
Ref<Node> hold(Node* target) {
    return Ref<Node>(target);
}
} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target) {
    if (target == nullptr || isUpdateScheduled(target)) {
        return;
    }
    (inPass_ ? newUpdates_ : updates_).push_back(target);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&updates_, &newUpdates_}) {
        for (Node*& n : *list) {
            if (n == target) {
                n = nullptr;
                dirty_ = true;
            }
        }
    }
    if (!inPass_) {
        compact();
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::find(updates_.begin(), updates_.end(), target) != updates_.end() ||
           std::find(newUpdates_.begin(), newUpdates_.end(), target) != newUpdates_.end();
}

void Scheduler::schedule(Node* target, std::function<void(float)> callback, float interval, std::string key,
                         unsigned repeat) {
    auto shared = std::make_shared<std::function<void(float)>>(std::move(callback));
    for (auto* list : {&timers_, &newTimers_}) {
        for (Timer& t : *list) {
            if (!t.dead && t.target == target && t.key == key) {
                t.callback = std::move(shared);
                t.interval = interval;
                t.repeat = repeat;
                t.fired = 0;
                return;
            }
        }
    }
    Timer t;
    t.target = target;
    t.key = std::move(key);
    t.callback = std::move(shared);
    t.interval = interval;
    t.repeat = repeat;
    (inPass_ ? newTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, std::string_view key) {
    for (auto* list : {&timers_, &newTimers_}) {
        for (Timer& t : *list) {
            if (!t.dead && t.target == target && t.key == key) {
                t.dead = true;
                dirty_ = true;
            }
        }
    }
    if (!inPass_) {
        compact();
    }
}

bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    for (const auto* list : {&timers_, &newTimers_}) {
        for (const Timer& t : *list) {
            if (!t.dead && t.target == target && t.key == key) {
                return true;
            }
        }
    }
    return false;
}

void Scheduler::unscheduleAllFor(Node* target) {
    for (auto* list : {&timers_, &newTimers_}) {
        for (Timer& t : *list) {
            if (t.target == target) {
                t.dead = true;
                dirty_ = true;
            }
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::addAction(Ref<Action> action, Node* target) {
    if (!action || target == nullptr) {
        return;
    }
    for (const auto* list : {&actions_, &newActions_}) {
        for (const Running& r : *list) {
            if (!r.dead && r.action == action) {
                return;
            }
        }
    }
    action->startWithTarget(target);
    (inPass_ ? newActions_ : actions_).push_back({std::move(action), target, false});
}

void Scheduler::removeAction(Action* action) {
    for (auto* list : {&actions_, &newActions_}) {
        for (Running& r : *list) {
            if (!r.dead && r.action.get() == action) {
                r.dead = true;
                dirty_ = true;
                r.action->stop();
            }
        }
    }
    if (!inPass_) {
        compact();
    }
}

void Scheduler::removeAllActionsFor(Node* target) {
    for (auto* list : {&actions_, &newActions_}) {
        for (Running& r : *list) {
            if (!r.dead && r.target == target) {
                r.dead = true;
                dirty_ = true;
                r.action->stop();
            }
        }
    }
    if (!inPass_) {
        compact();
    }
}

std::size_t Scheduler::actionCountFor(const Node* target) const {
    std::size_t n = 0;
    for (const auto* list : {&actions_, &newActions_}) {
        n += static_cast<std::size_t>(std::count_if(list->begin(), list->end(), [target](const Running& r) {
            return !r.dead && r.target == target;
        }));
    }
    return n;
}

std::size_t Scheduler::actionCount() const {
    std::size_t n = 0;
    for (const auto* list : {&actions_, &newActions_}) {
        n += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const Running& r) { return !r.dead; }));
    }
    return n;
}

void Scheduler::removeAllFor(Node* target) {
    removeAllActionsFor(target);
    unscheduleAllFor(target);
}

void Scheduler::update(float dt) {
    inPass_ = true;
    // Entries added during the pass go to the new lists, so the main lists never grow here and the
    // references below stay valid; removals only mark entries dead.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].dead || !active(actions_[i].target)) {
            continue;
        }
        Ref<Action> action = actions_[i].action;
        Ref<Node> keep = hold(actions_[i].target);
        action->step(dt);
        // The step may have cleared the scheduler (the director ended from inside an action).
        if (i >= actions_.size()) {
            break;
        }
        if (!actions_[i].dead && action->isDone()) {
            actions_[i].dead = true;
            dirty_ = true;
            action->stop();
        }
    }
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Node* target = updates_[i];
        if (target != nullptr && target->isRunning()) {
            Ref<Node> keep = hold(target);
            target->update(dt);
        }
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.dead || !active(t.target)) {
            continue;
        }
        float passed = dt;
        if (t.interval > 0.0f) {
            t.elapsed += dt;
            if (t.elapsed + kTimeTolerance < t.interval) {
                continue;
            }
            passed = t.elapsed;
            // A firing within the tolerance of the interval comes a hair early; that hair is not
            // owed to the next round, or it would add up until a firing slips by a frame.
            t.elapsed = std::max(0.0f, t.elapsed - t.interval);
            // A very long frame fires once, not in a burst of catch-up calls.
            if (t.elapsed + kTimeTolerance >= t.interval) {
                t.elapsed = 0.0f;
            }
        }
        ++t.fired;
        if (t.repeat > 0 && t.fired >= t.repeat) {
            t.dead = true;
            dirty_ = true;
        }
        auto callback = t.callback;
        Ref<Node> keep = t.target != nullptr ? hold(t.target) : Ref<Node>();
        (*callback)(passed);
    }
    inPass_ = false;
    compact();
}

void Scheduler::compact() {
    if (!newActions_.empty()) {
        std::move(newActions_.begin(), newActions_.end(), std::back_inserter(actions_));
        newActions_.clear();
    }
    if (!newUpdates_.empty()) {
        updates_.insert(updates_.end(), newUpdates_.begin(), newUpdates_.end());
        newUpdates_.clear();
    }
    if (!newTimers_.empty()) {
        std::move(newTimers_.begin(), newTimers_.end(), std::back_inserter(timers_));
        newTimers_.clear();
    }
    if (dirty_) {
        std::erase_if(actions_, [](const Running& r) { return r.dead; });
        std::erase(updates_, nullptr);
        std::erase_if(timers_, [](const Timer& t) { return t.dead; });
        dirty_ = false;
    }
}

void Scheduler::clear() {
    // Move the entries out first: releasing actions may destroy nodes, which call back in here.
    std::vector<Running> actions;
    actions.swap(actions_);
    std::vector<Running> newActions;
    newActions.swap(newActions_);
    std::vector<Timer> timers;
    timers.swap(timers_);
    std::vector<Timer> newTimers;
    newTimers.swap(newTimers_);
    updates_.clear();
    newUpdates_.clear();
    for (auto* list : {&actions, &newActions}) {
        for (Running& r : *list) {
            if (!r.dead) {
                r.action->stop();
            }
        }
    }
    dirty_ = false;
}

} // namespace engine
