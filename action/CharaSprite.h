#pragma once

#include "action/RunnerPhysics.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

#include <string_view>

namespace engine {
class SpriteFrame;
} // namespace engine

/// The action stage's runner: a sprite with its velocities, its gravity and its collision box.
///
/// The box runs from the sprite's position (its bottom-left corner; the anchor is (0, 0)) to
/// position + (collisionWidth, collisionHeight), whatever the picture's size.
class CharaSprite : public engine::Sprite {
public:
    /// A runner showing `frame`, or null when `frame` is null.
    [[nodiscard]] static engine::Ref<CharaSprite> createWithSpriteFrame(engine::SpriteFrame* frame);
    /// A runner showing the frame `name` of the sprite-frame cache, or null when it is not there.
    [[nodiscard]] static engine::Ref<CharaSprite> createWithSpriteFrameName(std::string_view name);
    /// A runner showing the picture `file`, or null when it cannot be read.
    [[nodiscard]] static engine::Ref<CharaSprite> create(std::string_view file);

    /// Points per second, positive to the right.
    float vx = 0.0f;
    /// Points per second, positive upwards.
    float vy = 0.0f;
    /// Points per second squared, pulling downwards.
    float gravity = runner::kGravity;
    /// The collision box in points.
    float collisionWidth = runner::kBoxWidth;
    float collisionHeight = runner::kBoxHeight;
};
