#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string_view>

namespace engine {

class Texture;

/// A picture: a whole image file or one frame of a sprite sheet, drawn over its content size
/// (the frame's size in points), tinted by the node's colour and faded by its opacity. The anchor
/// point is the centre. Flipping x mirrors the picture inside its box.
///
/// Game sprites with fields of their own derive from it and call one of the `init...` functions.
class Sprite : public Node {
public:
    /// A sprite of the picture file `file` (through `TextureCache`); null when it is missing.
    [[nodiscard]] static Ref<Sprite> create(std::string_view file);
    /// A sprite of the whole `texture` (shared); null for a null texture.
    [[nodiscard]] static Ref<Sprite> createWithTexture(Texture* texture);
    /// A sprite showing `frame` (shared); null for a null frame.
    [[nodiscard]] static Ref<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    /// A sprite showing the frame `name` of `SpriteFrameCache`; null when there is no such frame.
    [[nodiscard]] static Ref<Sprite> createWithSpriteFrameName(std::string_view name);

    Sprite();

    /// Each shows its picture and returns false (showing nothing) when it is missing.
    bool initWithFile(std::string_view file);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(std::string_view name);

    /// Shows `frame` (shared; null shows nothing) and takes its size as the content size.
    void setSpriteFrame(SpriteFrame* frame);
    /// The frame shown, or null. Borrowed from the sprite.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// The texture of the frame shown, or null. Borrowed.
    Texture* getTexture() const;
    /// Frame animations show their frames through this hook.
    void setDisplayFrame(SpriteFrame* frame) override { setSpriteFrame(frame); }

    void draw(DrawList& list, const Affine& nodeToWorld, float opacity) override;

private:
    Ref<SpriteFrame> frame_;
};

} // namespace engine
