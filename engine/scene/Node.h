#pragma once

#include "engine/base/Affine.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class DrawList;
class SpriteFrame;

/// An element of the scene graph. A parent owns its children (`Ref`), a child borrows its parent.
///
/// Geometry (design points, y up): the transform to the parent is
/// translate(position) * rotate(rotation, clockwise degrees) * scale(scaleX, scaleY) *
/// translate(-anchorPoint * contentSize). The anchor point always applies; it is (0, 0) for a plain
/// node and the pivot of rotation and scale.
///
/// Order: children are kept ordered by local z, then by arrival (a child added or reordered later
/// comes after the others of its z). Drawing visits children with z < 0, then the node, then the rest.
///
/// Life: a node is running while it is inside a scene the director shows. Its actions and schedules
/// only advance while it runs (they wait while it is detached and resume when it is added again).
/// Removing a child with cleanup stops its actions and schedules, drops its listeners and releases it.
/// A node removed from inside its own callback (action, schedule, touch handler) stays alive until
/// that callback returns, because the caller holds a share for the duration of the call.
///
/// Everything here is main-thread only.
class Node : public RefCounted {
public:
    [[nodiscard]] static Ref<Node> create();

    Node();
    ~Node() override;

    /// Adds `child` (which must have no parent) with z 0, or the given z and tag. If this node is
    /// running, the child enters at once.
    void addChild(Ref<Node> child);
    void addChild(Ref<Node> child, int z);
    void addChild(Ref<Node> child, int z, int tag);
    /// Removes `child` (ignored if it is not a child). With `cleanup` its subtree's actions, schedules
    /// and listeners are dropped. The child is released; it dies now unless someone else holds it.
    void removeChild(Node* child, bool cleanup = true);
    /// Removes each of `gone` as `removeChild` does (a node that is not a child is ignored), with
    /// one pass over the children instead of one per removed child: a board dropping a column
    /// of tiles from a layer of a hundred children.
    void removeChildren(std::span<Node* const> gone, bool cleanup = true);
    /// Removes this node from its parent with cleanup. `this` may be destroyed by the call unless the
    /// caller holds a share (callbacks of the node itself are protected).
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    /// First child with the tag / name, in child order, or null. Borrowed.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    /// The children in drawing order (z, then arrival).
    const std::vector<Ref<Node>>& children() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    /// Gives `child` a new z; it goes after the other children of that z.
    void reorderChild(Node* child, int z);
    /// The parent, or null. Borrowed.
    Node* parent() const { return parent_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    int getLocalZOrder() const { return z_; }

    /// Position of the anchor point in the parent's space, in points.
    void setPosition(Vec2 position) { position_ = position; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    /// The anchor as a fraction of the content size ((0,0) bottom-left, (1,1) top-right).
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
    Vec2 getAnchorPoint() const { return anchor_; }
    /// Size of the node's own content, in points, before scale.
    virtual void setContentSize(Size size) { contentSize_ = size; }
    Size getContentSize() const { return contentSize_; }

    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    /// The x scale (the common scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    /// An invisible node is not drawn, nor is its subtree. It still runs and is still asked for touches.
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// 0..255; multiplied down the subtree when drawing.
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    /// Tint of the node's own drawing (not inherited by children).
    virtual void setColor(Color3 color) { color_ = color; }
    Color3 getColor() const { return color_; }
    /// Mirror the node's own picture left to right (drawing subclasses honour it).
    virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    /// The hook frame animations use to show a frame. A plain node ignores it; sprites show the frame.
    virtual void setDisplayFrame(SpriteFrame* frame);

    Affine nodeToParentTransform() const;
    /// Node space to world (scene) space, through every ancestor.
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// The content rectangle (0,0)..contentSize after the node's transform, in the parent's space.
    Rect getBoundingBox() const;

    /// True while the node is inside a scene the director runs.
    bool isRunning() const { return running_; }
    /// Called when the node enters a running scene (before its children). Overrides must call this.
    virtual void onEnter();
    /// Called when the node leaves a running scene (after its children). Overrides must call this.
    virtual void onExit();
    /// Stops the actions and schedules and drops the listeners of this node and its whole subtree.
    virtual void cleanup();

    /// Starts `action` on this node; it is first stepped by the next scheduler pass that begins while
    /// the node runs. Returns the action (borrowed; the scheduler holds it until it ends or is stopped).
    Action* runAction(Ref<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;

    /// Calls `update(dt)` every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// The per-frame hook of `scheduleUpdate`; dt in seconds.
    virtual void update(float dt);
    /// Calls `callback(elapsed)` every `interval` seconds (0: every frame) while the node runs, under
    /// `key`; scheduling the same key again replaces the callback and interval. See `Scheduler` for
    /// the timing rule.
    void schedule(std::function<void(float)> callback, float interval, std::string key);
    /// Every frame.
    void schedule(std::function<void(float)> callback, std::string key);
    /// Once, after `delay` seconds.
    void scheduleOnce(std::function<void(float)> callback, float delay, std::string key);
    /// Member-function form: `schedule(&GameLayer::tick, 1.0f)`. The method's own key is used.
    template <typename T> void schedule(void (T::*method)(float), float interval = 0.0f) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, interval, methodKey(method));
    }
    template <typename T> void unschedule(void (T::*method)(float)) { unschedule(methodKey(method)); }
    template <typename T> bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(methodKey(method));
    }
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    /// Drops every keyed callback and the per-frame update.
    void unscheduleAllCallbacks();

    /// Draws the subtree: children with z < 0, the node itself, the other children.
    /// `parentOpacity` is the product of the ancestors' opacities, 0..1.
    void visit(DrawList& list, const Affine& parentToWorld, float parentOpacity);
    /// Adds this node's own quads to `list`, covering (0,0)..contentSize in node space.
    /// `opacity` is this node's opacity times its ancestors', 0..1. A plain node draws nothing.
    virtual void draw(DrawList& list, const Affine& nodeToWorld, float opacity);

private:
    template <typename M> static std::string methodKey(M method) {
        std::string key = "method:";
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        key.append(bytes, sizeof(M));
        return key;
    }
    void insertChild(Ref<Node> child);

    std::vector<Ref<Node>> children_;
    Node* parent_ = nullptr;
    std::uint64_t arrival_ = 0;
    int z_ = 0;
    int tag_ = -1;
    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    Color3 color_;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    bool flippedX_ = false;
    bool running_ = false;
};

} // namespace engine
