// Builders the startup, title, share and tracking screens share.
#include "screens/ScreenBuild.h"

#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "screens/ScreenNodes.h"

namespace screenbuild {

engine::Ref<engine::Label> wrappedLabel(std::string_view text, float points, engine::Color3 colour,
                                        float width, engine::TextHAlignment align, engine::Vec2 anchor,
                                        engine::Vec2 position) {
    // A box of that width, so that the lines are aligned inside the whole width, not only inside
    // the widest line.
    engine::Ref<engine::Label> made = screenLabel(text, points, colour, anchor, position, align);
    made->setDimensions(width, 0.0f);
    return made;
}

engine::Ref<engine::Sprite> picture(std::string_view file, engine::Vec2 anchor, engine::Vec2 position) {
    engine::Ref<engine::Sprite> sprite = engine::Sprite::create(file);
    if (sprite) {
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
    }
    return sprite;
}

engine::Ref<engine::NineSlice> nineSlice(std::string_view file, engine::Rect centre, engine::Size size,
                                         engine::Color3 tint) {
    engine::Ref<engine::NineSlice> slice = engine::NineSlice::create(file, centre);
    if (slice) {
        slice->setPreferredSize(size);
        slice->setColor(tint);
    }
    return slice;
}

engine::Ref<engine::ImageButton> nineSliceButton(std::string_view file, engine::Rect centre,
                                                 engine::Size size, engine::Color3 tint) {
    engine::Ref<engine::NineSlice> normal = nineSlice(file, centre, size, tint);
    engine::Ref<engine::NineSlice> pressed = nineSlice(file, centre, size, kPressedTint);
    if (!normal || !pressed) {
        return {};
    }
    return engine::ImageButton::createWithNodes(normal, pressed);
}

} // namespace screenbuild
