#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/core/AccelerationListener.h"
#include "engine/core/KeyListener.h"
#include "engine/core/ScrollListener.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchListener.h"

#include <cstddef>
#include <map>
#include <vector>

namespace engine {

class Node;

/// Input dispatch. The platform queues raw input at any time (touches in frame pixels); the director
/// dispatches the queue at the start of the next frame step, against the shown scene.
///
/// Touches: listeners are asked in reverse drawing order (the node drawn last first; listeners of
/// one node in the order they were added). Only listeners whose node runs inside the shown scene are
/// asked. A claimed touch's moved, ended and cancelled events go to its claimers only; a claimer that
/// swallows keeps the touch from every listener after it. A listener whose node is cleaned up or
/// dies is dropped.
///
/// While blocked (the director blocks input during a scene fade) queued input is thrown away and
/// touches claimed before the block are forgotten without further events.
class Events {
public:
    Events() = default;
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    /// Binds `listener` to `node` (borrowed; the binding ends when the node is cleaned up or dies).
    /// Adding a listener that is already bound moves it to `node`.
    void addListener(Ref<TouchListener> listener, Node* node);
    void addListener(Ref<KeyListener> listener, Node* node);
    void addListener(Ref<AccelerationListener> listener, Node* node);
    void addListener(Ref<ScrollListener> listener, Node* node);
    void removeListener(TouchListener* listener);
    void removeListener(KeyListener* listener);
    void removeListener(AccelerationListener* listener);
    void removeListener(ScrollListener* listener);
    /// Drops every listener bound to `node` (not its subtree).
    void removeListenersFor(const Node* node);

    /// Platform input, queued until `dispatchQueued`. Points are in frame pixels (top-left, y down).
    void touchBegan(int id, Vec2 pixels);
    void touchMoved(int id, Vec2 pixels);
    void touchEnded(int id, Vec2 pixels);
    void touchCancelled(int id, Vec2 pixels);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    /// Queues a reading, or drops it while the accelerometer is off.
    void accelerate(const Acceleration& reading);
    /// The mouse wheel turned by `notches` (positive: away from the user) with the pointer at `pixels`.
    void scroll(Vec2 pixels, float notches);
    /// The accelerometer runs only when a screen asks for it (off at the start and after `clear`);
    /// while it is off, readings are dropped as the phone's sensor would not deliver them.
    void setAccelerometerEnabled(bool enabled) { accelerometerOn_ = enabled; }
    bool isAccelerometerEnabled() const { return accelerometerOn_; }
    std::size_t queuedCount() const { return queue_.size(); }

    /// Delivers the queued input in arrival order to the listeners inside `scene` (null: nobody).
    /// Called by the director at the start of a frame step.
    void dispatchQueued(Node* scene);

    /// Blocking throws away queued and future input and forgets claimed touches until unblocked.
    void setBlocked(bool blocked);
    bool isBlocked() const { return blocked_; }

    std::size_t touchListenerCount() const { return touch_.size(); }
    std::size_t keyListenerCount() const { return key_.size(); }
    std::size_t accelerationListenerCount() const { return accel_.size(); }
    std::size_t scrollListenerCount() const { return scroll_.size(); }
    /// Touches currently down and tracked.
    std::size_t activeTouchCount() const { return active_.size(); }

    /// Drops listeners, queued input and tracked touches, and turns the accelerometer off.
    void clear();

private:
    enum class Kind { Began, Moved, Ended, Cancelled, KeyPressed, KeyReleased, Acceleration, Scroll };
    struct Input {
        Kind kind;
        int id = 0;
        Vec2 pixels;
        KeyCode key = KeyCode::Other;
        Acceleration reading;
        float notches = 0.0f;
    };
    struct Active {
        Touch touch;
        std::vector<Ref<TouchListener>> claimers;
    };

    void dispatch(const Input& input, Node* scene);
    void dispatchBegan(const Input& input, Node* scene);
    void dispatchFollowing(const Input& input, Node* scene);
    void dispatchScroll(const Input& input, Node* scene);
    template <typename L> static void bind(std::vector<Ref<L>>& list, Ref<L> listener, Node* node);
    template <typename L> static void unbind(std::vector<Ref<L>>& list, L* listener);
    template <typename L> static void unbindNode(std::vector<Ref<L>>& list, const Node* node);
    template <typename L>
    std::vector<Ref<L>> inOrder(const std::vector<Ref<L>>& listeners, Node* scene) const;

    std::vector<Ref<TouchListener>> touch_;
    std::vector<Ref<KeyListener>> key_;
    std::vector<Ref<AccelerationListener>> accel_;
    std::vector<Ref<ScrollListener>> scroll_;
    std::vector<Input> queue_;
    std::map<int, Active> active_;
    bool blocked_ = false;
    bool accelerometerOn_ = false;
};

} // namespace engine
