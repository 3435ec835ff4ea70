// The scene graph's node: children and parents, geometry and transforms, drawing order and cleanup.
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/core/Assert.h"
#include "engine/core/Director.h"

#include <algorithm>

namespace engine {

namespace {
// Arrival numbers order children of equal z; a global count keeps them unique across parents.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

Scheduler& scheduler() {
    return Director::instance().scheduler();
}
} // namespace

Ref<Node> Node::create() {
    return makeRef<Node>();
}

Node::Node() = default;

Node::~Node() {
    for (const Ref<Node>& child : children_) {
        child->parent_ = nullptr;
    }
    if (Director::alive()) {
        scheduler().removeAllFor(this);
        Director::instance().events().removeListenersFor(this);
    }
}

void Node::addChild(Ref<Node> child) {
    addChild(std::move(child), 0);
}

void Node::addChild(Ref<Node> child, int z) {
    int tag = child ? child->tag_ : -1;
    addChild(std::move(child), z, tag);
}

void Node::addChild(Ref<Node> child, int z, int tag) {
    ENGINE_ASSERT(!child || child->parent_ == nullptr, "addChild: the child has a parent already");
    ENGINE_ASSERT(child.get() != this, "addChild: a node cannot be its own child");
    if (!child || child->parent_ != nullptr || child.get() == this) {
        return;
    }
    child->z_ = z;
    child->tag_ = tag;
    child->parent_ = this;
    Node* added = child.get();
    insertChild(std::move(child));
    if (running_) {
        added->onEnter();
    }
}

void Node::insertChild(Ref<Node> child) {
    child->arrival_ = nextArrival();
    // After every child of the same or lower z: the newest of a z comes last.
    auto at = std::upper_bound(children_.begin(), children_.end(), child->z_,
                               [](int z, const Ref<Node>& c) { return z < c->z_; });
    children_.insert(at, std::move(child));
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ref<Node>& c) { return c.get() == child; });
    if (it == children_.end()) {
        return;
    }
    // Hold the child through its exit: onExit and cleanup may drop other shares of it.
    Ref<Node> keep = *it;
    if (child->running_) {
        child->onExit();
    }
    if (cleanupChild) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    // Exit handlers may have reordered the children; look the child up again before erasing.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) {
        children_.erase(it);
    }
}

void Node::removeChildren(std::span<Node* const> gone, bool cleanupChildren) {
    // Held through their exits, as removeChild holds its one child.
    std::vector<Ref<Node>> keep;
    keep.reserve(gone.size());
    for (Node* child : gone) {
        if (child == nullptr || child->parent_ != this) {
            continue;
        }
        keep.emplace_back(child);
        if (child->running_) {
            child->onExit();
        }
        if (cleanupChildren) {
            child->cleanup();
        }
        child->parent_ = nullptr;
    }
    if (!keep.empty()) {
        // Exit handlers may have reordered the children; what is removed is what no longer has
        // this node as its parent.
        std::erase_if(children_, [this](const Ref<Node>& c) { return c->parent_ != this; });
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanupThis) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanupThis);
    }
}

void Node::removeAllChildren() {
    // Take the list first so exit handlers that touch the children see a consistent node.
    std::vector<Ref<Node>> old;
    old.swap(children_);
    for (const Ref<Node>& child : old) {
        if (child->running_) {
            child->onExit();
        }
        child->cleanup();
        child->parent_ = nullptr;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (const Ref<Node>& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (const Ref<Node>& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ref<Node>& c) { return c.get() == child; });
    if (it == children_.end()) {
        return;
    }
    Ref<Node> keep = std::move(*it);
    children_.erase(it);
    keep->z_ = z;
    insertChild(std::move(keep));
}

void Node::setDisplayFrame(SpriteFrame*) {}

Affine Node::nodeToParentTransform() const {
    Affine t = Affine::translation(position_.x, position_.y);
    if (rotation_ != 0.0f) {
        t = t * Affine::rotation(rotation_);
    }
    if (scaleX_ != 1.0f || scaleY_ != 1.0f) {
        t = t * Affine::scaling(scaleX_, scaleY_);
    }
    return t * Affine::translation(-anchor_.x * contentSize_.width, -anchor_.y * contentSize_.height);
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = p->nodeToParentTransform() * t;
    }
    return t;
}

Affine Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyRect({0.0f, 0.0f, contentSize_.width, contentSize_.height});
}

void Node::onEnter() {
    running_ = true;
    // A copy: an enter handler may add or remove siblings.
    std::vector<Ref<Node>> kids = children_;
    for (const Ref<Node>& child : kids) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    std::vector<Ref<Node>> kids = children_;
    for (const Ref<Node>& child : kids) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    running_ = false;
}

void Node::cleanup() {
    scheduler().removeAllFor(this);
    Director::instance().events().removeListenersFor(this);
    std::vector<Ref<Node>> kids = children_;
    for (const Ref<Node>& child : kids) {
        child->cleanup();
    }
}

Action* Node::runAction(Ref<Action> action) {
    Action* raw = action.get();
    if (raw != nullptr) {
        scheduler().addAction(std::move(action), this);
    }
    return raw;
}

void Node::stopAllActions() {
    scheduler().removeAllActionsFor(this);
}

void Node::stopAction(Action* action) {
    if (action != nullptr && action->target() == this) {
        scheduler().removeAction(action);
    }
}

std::size_t Node::getNumberOfRunningActions() const {
    return scheduler().actionCountFor(this);
}

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, std::string key) {
    scheduler().schedule(this, std::move(callback), interval, std::move(key));
}

void Node::schedule(std::function<void(float)> callback, std::string key) {
    schedule(std::move(callback), 0.0f, std::move(key));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, std::string key) {
    scheduler().schedule(this, std::move(callback), delay, std::move(key), 1);
}

void Node::unschedule(std::string_view key) {
    scheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
    return scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllFor(this);
}

void Node::visit(DrawList& list, const Affine& parentToWorld, float parentOpacity) {
    if (!visible_) {
        return;
    }
    Affine toWorld = parentToWorld * nodeToParentTransform();
    float opacity = parentOpacity * (static_cast<float>(opacity_) / 255.0f);
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
        children_[i]->visit(list, toWorld, opacity);
    }
    draw(list, toWorld, opacity);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(list, toWorld, opacity);
    }
}

void Node::draw(DrawList&, const Affine&, float) {}

} // namespace engine
