// Input dispatch: listeners bound to nodes and the queued touches, keys, tilt and scrolls sent to them.
#include "engine/core/Events.h"

#include "engine/core/View.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// True when `node` runs inside `scene`.
bool inScene(const Node* node, const Node* scene) {
    if (node == nullptr || scene == nullptr || !node->isRunning()) {
        return false;
    }
    const Node* root = node;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return root == scene;
}

// Numbers every node of the subtree in drawing order: children with z < 0, the node, the rest.
// Invisible nodes are numbered too: they are asked for input although they are not drawn.
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order) {
    const auto& kids = node->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(kids[i].get(), order);
    }
    order.emplace(node, order.size());
    for (; i < kids.size(); ++i) {
        numberInDrawingOrder(kids[i].get(), order);
    }
}

template <typename L> bool listening(const Ref<L>& listener, const Node* scene) {
    return listener->isEnabled() && inScene(listener->node(), scene);
}
} // namespace

template <typename L> void Events::bind(std::vector<Ref<L>>& list, Ref<L> listener, Node* node) {
    if (!listener || node == nullptr) {
        return;
    }
    if (std::find(list.begin(), list.end(), listener) == list.end()) {
        list.push_back(listener);
    }
    listener->node_ = node;
}

template <typename L> void Events::unbind(std::vector<Ref<L>>& list, L* listener) {
    auto it =
        std::find_if(list.begin(), list.end(), [listener](const Ref<L>& l) { return l.get() == listener; });
    if (it != list.end()) {
        (*it)->node_ = nullptr;
        list.erase(it);
    }
}

template <typename L> void Events::unbindNode(std::vector<Ref<L>>& list, const Node* node) {
    std::erase_if(list, [node](const Ref<L>& l) {
        if (l->node_ != node) {
            return false;
        }
        l->node_ = nullptr;
        return true;
    });
}

void Events::addListener(Ref<TouchListener> listener, Node* node) {
    bind(touch_, std::move(listener), node);
}
void Events::addListener(Ref<KeyListener> listener, Node* node) {
    bind(key_, std::move(listener), node);
}
void Events::addListener(Ref<AccelerationListener> listener, Node* node) {
    bind(accel_, std::move(listener), node);
}

void Events::addListener(Ref<ScrollListener> listener, Node* node) {
    bind(scroll_, std::move(listener), node);
}

void Events::removeListener(TouchListener* listener) {
    unbind(touch_, listener);
}
void Events::removeListener(KeyListener* listener) {
    unbind(key_, listener);
}
void Events::removeListener(AccelerationListener* listener) {
    unbind(accel_, listener);
}
void Events::removeListener(ScrollListener* listener) {
    unbind(scroll_, listener);
}

void Events::removeListenersFor(const Node* node) {
    unbindNode(touch_, node);
    unbindNode(key_, node);
    unbindNode(accel_, node);
    unbindNode(scroll_, node);
}

void Events::touchBegan(int id, Vec2 pixels) {
    queue_.push_back({Kind::Began, id, pixels});
}
void Events::touchMoved(int id, Vec2 pixels) {
    queue_.push_back({Kind::Moved, id, pixels});
}
void Events::touchEnded(int id, Vec2 pixels) {
    queue_.push_back({Kind::Ended, id, pixels});
}
void Events::touchCancelled(int id, Vec2 pixels) {
    queue_.push_back({Kind::Cancelled, id, pixels});
}
void Events::keyPressed(KeyCode key) {
    queue_.push_back({Kind::KeyPressed, 0, {}, key});
}
void Events::keyReleased(KeyCode key) {
    queue_.push_back({Kind::KeyReleased, 0, {}, key});
}
void Events::accelerate(const Acceleration& reading) {
    if (!accelerometerOn_) {
        return;
    }
    queue_.push_back({Kind::Acceleration, 0, {}, KeyCode::Other, reading});
}

void Events::scroll(Vec2 pixels, float notches) {
    Input input{Kind::Scroll, 0, pixels};
    input.notches = notches;
    queue_.push_back(input);
}

void Events::setBlocked(bool blocked) {
    blocked_ = blocked;
    if (blocked) {
        queue_.clear();
        active_.clear();
    }
}

void Events::clear() {
    for (auto& l : touch_) {
        l->node_ = nullptr;
    }
    for (auto& l : key_) {
        l->node_ = nullptr;
    }
    for (auto& l : accel_) {
        l->node_ = nullptr;
    }
    for (auto& l : scroll_) {
        l->node_ = nullptr;
    }
    touch_.clear();
    key_.clear();
    accel_.clear();
    scroll_.clear();
    queue_.clear();
    active_.clear();
    blocked_ = false;
    accelerometerOn_ = false;
}

void Events::dispatchQueued(Node* scene) {
    // Take the queue: handlers may queue more input (it waits for the next frame) or block input.
    std::vector<Input> batch;
    batch.swap(queue_);
    for (const Input& input : batch) {
        if (blocked_) {
            return;
        }
        dispatch(input, scene);
    }
}

template <typename L>
std::vector<Ref<L>> Events::inOrder(const std::vector<Ref<L>>& listeners, Node* scene) const {
    std::vector<Ref<L>> chosen;
    for (const Ref<L>& l : listeners) {
        if (listening(l, scene)) {
            chosen.push_back(l);
        }
    }
    if (chosen.size() > 1) {
        std::unordered_map<const Node*, std::size_t> order;
        numberInDrawingOrder(scene, order);
        // Drawn last, asked first; listeners of one node keep the order they were added in.
        std::stable_sort(chosen.begin(), chosen.end(), [&order](const Ref<L>& a, const Ref<L>& b) {
            return order[a->node()] > order[b->node()];
        });
    }
    return chosen;
}

void Events::dispatch(const Input& input, Node* scene) {
    switch (input.kind) {
    case Kind::Began:
        dispatchBegan(input, scene);
        return;
    case Kind::Moved:
    case Kind::Ended:
    case Kind::Cancelled:
        dispatchFollowing(input, scene);
        return;
    case Kind::KeyPressed:
    case Kind::KeyReleased:
        for (const Ref<KeyListener>& l : inOrder(key_, scene)) {
            if (blocked_ || !listening(l, scene)) {
                continue;
            }
            auto& handler = input.kind == Kind::KeyPressed ? l->onKeyPressed : l->onKeyReleased;
            if (handler) {
                Ref<Node> keep(l->node());
                auto call = handler;
                call(input.key);
            }
        }
        return;
    case Kind::Acceleration:
        for (const Ref<AccelerationListener>& l : inOrder(accel_, scene)) {
            if (!blocked_ && listening(l, scene) && l->onAcceleration) {
                Ref<Node> keep(l->node());
                auto call = l->onAcceleration;
                call(input.reading);
            }
        }
        return;
    case Kind::Scroll:
        dispatchScroll(input, scene);
        return;
    }
}

void Events::dispatchScroll(const Input& input, Node* scene) {
    const Vec2 location = View::shared().pixelToDesign(input.pixels);
    for (const Ref<ScrollListener>& l : inOrder(scroll_, scene)) {
        if (blocked_) {
            return;
        }
        if (!listening(l, scene) || !l->onScroll) {
            continue;
        }
        Ref<Node> keep(l->node());
        auto call = l->onScroll;
        if (call(location, input.notches)) {
            return;
        }
    }
}

void Events::dispatchBegan(const Input& input, Node* scene) {
    Vec2 location = View::shared().pixelToDesign(input.pixels);
    Active& state = active_[input.id];
    state.touch = Touch(input.id, location, input.pixels);
    state.claimers.clear();
    Touch touch = state.touch;
    std::vector<Ref<TouchListener>> claimers;
    for (const Ref<TouchListener>& l : inOrder(touch_, scene)) {
        // A handler before this one may have removed this node or started a scene fade.
        if (blocked_) {
            return;
        }
        if (!listening(l, scene) || !l->onTouchBegan) {
            continue;
        }
        Ref<Node> keep(l->node());
        auto began = l->onTouchBegan;
        if (began(touch)) {
            claimers.push_back(l);
            if (l->isSwallowTouches()) {
                break;
            }
        }
    }
    if (blocked_) {
        return;
    }
    auto it = active_.find(input.id);
    if (claimers.empty()) {
        if (it != active_.end()) {
            active_.erase(it);
        }
    } else if (it != active_.end()) {
        it->second.claimers = std::move(claimers);
    }
}

void Events::dispatchFollowing(const Input& input, Node* scene) {
    auto it = active_.find(input.id);
    if (it == active_.end()) {
        return;
    }
    it->second.touch.moveTo(View::shared().pixelToDesign(input.pixels), input.pixels);
    Touch touch = it->second.touch;
    std::vector<Ref<TouchListener>> claimers = it->second.claimers;
    if (input.kind != Kind::Moved) {
        active_.erase(it);
    }
    for (const Ref<TouchListener>& l : claimers) {
        if (blocked_) {
            return;
        }
        if (!listening(l, scene)) {
            continue;
        }
        const auto& handler = input.kind == Kind::Moved   ? l->onTouchMoved
                              : input.kind == Kind::Ended ? l->onTouchEnded
                                                          : l->onTouchCancelled;
        if (handler) {
            Ref<Node> keep(l->node());
            auto call = handler;
            call(touch);
        }
    }
}

} // namespace engine
