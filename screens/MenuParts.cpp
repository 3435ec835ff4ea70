// Builders the menu-side screens share, with fallbacks for missing pictures.
#include "screens/MenuParts.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "screens/ScreenNodes.h"

#include <string>

namespace menu_parts {

engine::Ref<engine::Label> label(std::string_view text, float points, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Color3 colour) {
    return screenLabel(text, points, colour, anchor, position, engine::TextHAlignment::Left);
}

namespace {

void missingPicture(std::string_view file) {
    engine::Log::write(engine::Log::Level::Error,
                       "menu: picture " + std::string(file) + " missing from the game data");
}

} // namespace

engine::Ref<engine::ColorLayer> rect(engine::Color4 colour, float w, float h, engine::Vec2 position) {
    return screenRect(colour, w, h, {0.0f, 0.0f}, position);
}

engine::Ref<engine::Sprite> picture(std::string_view file, engine::Vec2 anchor, engine::Vec2 position) {
    engine::Ref<engine::Sprite> made = engine::Sprite::create(file);
    if (!made) {
        missingPicture(file);
        made = engine::makeRef<engine::Sprite>();
    }
    made->setAnchorPoint(anchor);
    made->setPosition(position);
    return made;
}

engine::Ref<engine::ImageButton> button(std::string_view file, engine::Vec2 position,
                                        std::function<void(engine::ImageButton*)> callback) {
    engine::Ref<engine::ImageButton> made = engine::ImageButton::create(file);
    if (!made) {
        missingPicture(file);
        made = engine::ImageButton::createWithNodes(engine::Node::create(), engine::Node::create());
    }
    made->setCallback(std::move(callback));
    made->setPosition(position);
    return made;
}

} // namespace menu_parts
