#include "screens/ScreenNodes.h"

#include "services/Helper.h"

engine::Ref<engine::Label> screenLabel(std::string_view text, float size, engine::Color3 colour,
                                       engine::Vec2 anchor, engine::Vec2 position,
                                       engine::TextHAlignment align) {
    engine::Ref<engine::Label> label =
        engine::Label::createWithSystemFont(text, Helper::getFontToUse(), size, {}, align);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

engine::Ref<engine::ColorLayer> screenRect(engine::Color4 colour, float w, float h, engine::Vec2 anchor,
                                           engine::Vec2 position) {
    engine::Ref<engine::ColorLayer> rect = engine::ColorLayer::create(colour, w, h);
    rect->setAnchorPoint(anchor);
    rect->setPosition(position);
    return rect;
}

engine::Ref<engine::Menu> screenButtonMenu(std::string_view picture, engine::Vec2 anchor,
                                           engine::Vec2 position, engine::ImageButton::Callback action,
                                           engine::ImageButton** button) {
    engine::Ref<engine::ImageButton> made = engine::ImageButton::create(picture, {}, std::move(action));
    if (!made) {
        return {};
    }
    made->setAnchorPoint(anchor);
    made->setPosition(position);
    if (button != nullptr) {
        *button = made.get();
    }
    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    menu->addChild(made);
    return menu;
}
