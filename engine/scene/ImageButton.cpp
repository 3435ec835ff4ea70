// The image button: its normal, pressed and disabled looks and the touch that runs its callback.
#include "engine/scene/ImageButton.h"

#include "engine/scene/Sprite.h"

namespace engine {

namespace {
constexpr Color3 kPressedTint{100, 100, 100};
constexpr Color3 kDisabledTint{150, 150, 150};

Ref<Node> tinted(Ref<Sprite> sprite, Color3 tint) {
    if (sprite) {
        sprite->setColor(tint);
    }
    return sprite;
}

// Builds the three looks from a sprite maker (a file or a frame name each).
template <typename Make>
Ref<ImageButton> fromPictures(Make make, std::string_view normal, std::string_view pressed,
                              ImageButton::Callback callback) {
    Ref<Sprite> normalLook = make(normal);
    if (!normalLook) {
        return nullptr;
    }
    const bool samePicture = pressed.empty() || pressed == normal;
    Ref<Node> pressedLook = samePicture ? tinted(make(normal), kPressedTint) : Ref<Node>(make(pressed));
    return ImageButton::createWithNodes(normalLook, pressedLook, tinted(make(normal), kDisabledTint),
                                        std::move(callback));
}
} // namespace

Ref<ImageButton> ImageButton::create(std::string_view normalFile, std::string_view pressedFile,
                                     Callback callback) {
    return fromPictures([](std::string_view f) { return Sprite::create(f); }, normalFile, pressedFile,
                        std::move(callback));
}

Ref<ImageButton> ImageButton::createWithSpriteFrameNames(std::string_view normalFrame,
                                                         std::string_view pressedFrame, Callback callback) {
    return fromPictures([](std::string_view f) { return Sprite::createWithSpriteFrameName(f); }, normalFrame,
                        pressedFrame, std::move(callback));
}

Ref<ImageButton> ImageButton::createWithNodes(Ref<Node> normal, Ref<Node> pressed, Ref<Node> disabled,
                                              Callback callback) {
    if (!normal || !pressed) {
        return nullptr;
    }
    Ref<ImageButton> button =
        makeRef<ImageButton>(std::move(normal), std::move(pressed), std::move(disabled));
    button->setCallback(std::move(callback));
    return button;
}

ImageButton::ImageButton(Ref<Node> normal, Ref<Node> pressed, Ref<Node> disabled)
    : normal_(std::move(normal)), pressedLook_(std::move(pressed)), disabled_(std::move(disabled)) {
    setAnchorPoint({0.5f, 0.5f});
    // Each look fills the button from its origin, whatever anchor it was made with.
    for (Node* look : {normal_.get(), pressedLook_.get(), disabled_.get()}) {
        if (look) {
            look->setAnchorPoint({0.0f, 0.0f});
            look->setPosition(0.0f, 0.0f);
        }
    }
    setContentSize(normal_->getContentSize());
}

void ImageButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        pressed_ = false;
    }
}

ImageButton::Look ImageButton::currentLook() const {
    if (!enabled_) {
        return Look::Disabled;
    }
    return pressed_ ? Look::Pressed : Look::Normal;
}

Node* ImageButton::currentLookNode() const {
    switch (currentLook()) {
    case Look::Disabled:
        return disabled_ ? disabled_.get() : normal_.get();
    case Look::Pressed:
        return pressedLook_.get();
    case Look::Normal:
        break;
    }
    return normal_.get();
}

bool ImageButton::hitTest(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    Size s = getContentSize();
    return Rect(0.0f, 0.0f, s.width, s.height).containsPoint(local);
}

void ImageButton::activate() {
    if (callback_) {
        Ref<ImageButton> keepAlive(this);
        Callback callback = callback_;
        callback(this);
    }
}

void ImageButton::draw(DrawList& list, const Affine& nodeToWorld, float opacity) {
    currentLookNode()->visit(list, nodeToWorld, opacity);
}

} // namespace engine
