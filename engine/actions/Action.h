#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"

namespace engine {

class Node;

/// Something that changes a node over time, stepped once a frame by the scheduler (see
/// `Node::runAction`). The target is borrowed: the scheduler drops the action when the node is
/// cleaned up or dies. One action object runs on one node at a time; `clone()` gives a fresh copy
/// for another node.
class Action : public RefCounted {
public:
    /// Binds the action to `target` and resets it to its start. Called when the action starts.
    virtual void startWithTarget(Node* target) { target_ = target; }
    /// Advances the action by `dt` seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// Unbinds the action (it is being dropped).
    virtual void stop() { target_ = nullptr; }
    /// A copy in its unstarted state.
    virtual Ref<Action> clone() const = 0;

    /// The node the action runs on, or null before start and after stop. Borrowed.
    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

private:
    Node* target_ = nullptr;
    int tag_ = -1;
};

} // namespace engine
