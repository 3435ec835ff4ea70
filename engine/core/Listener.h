#pragma once

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

/// What every input listener has: the node it is bound to and an enabled switch.
class Listener : public RefCounted {
public:
    /// A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The node it is bound to while registered with `Events`, else null. Borrowed.
    Node* node() const { return node_; }

private:
    friend class Events;
    Node* node_ = nullptr;
    bool enabled_ = true;
};

} // namespace engine
