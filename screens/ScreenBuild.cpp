#include "screens/ScreenBuild.h"

#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "services/Helper.h"

namespace screenbuild {

engine::Ref<engine::Label> label(std::string_view text, float points, engine::Color3 colour,
                                 engine::Vec2 anchor, engine::Vec2 position) {
    engine::Ref<engine::Label> made = engine::Label::create(text, Helper::getFontToUse(), points);
    made->setColor(colour);
    made->setAnchorPoint(anchor);
    made->setPosition(position);
    return made;
}

engine::Ref<engine::Label> wrappedLabel(std::string_view text, float points, engine::Color3 colour,
                                        float width, engine::TextHAlignment align, engine::Vec2 anchor,
                                        engine::Vec2 position) {
    engine::Ref<engine::Label> made = engine::Label::create(text, Helper::getFontToUse(), points);
    made->setMaxLineWidth(width);
    made->setHorizontalAlignment(align);
    made->setColor(colour);
    made->setAnchorPoint(anchor);
    made->setPosition(position);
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

engine::Ref<engine::ColorLayer> solid(engine::Color4 colour, engine::Size size, engine::Vec2 anchor,
                                      engine::Vec2 position) {
    engine::Ref<engine::ColorLayer> fill = engine::ColorLayer::create(colour, size.width, size.height);
    fill->setAnchorPoint(anchor);
    fill->setPosition(position);
    return fill;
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
