// Builders every screen uses: labels in the game's font, rectangles and one-button menus.
#include "screens/ScreenNodes.h"

#include "services/Helper.h"

#include <algorithm>
#include <cmath>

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

engine::Rect buttonFace(engine::Size size) {
    const float outline = std::max(2.0f, 0.035f * std::min(size.width, size.height));
    const float edge = outline + 3.0f;
    const float lip = std::max(3.0f, 0.07f * size.height);
    return {edge, edge + lip, std::max(0.0f, size.width - 2.0f * edge),
            std::max(0.0f, size.height - 2.0f * edge - lip)};
}

float buttonFaceCorner(engine::Size size) {
    // Our buttons round their corners by about 0.3 of their short side, at most 40 points.
    const engine::Rect face = buttonFace(size);
    const float drawn = std::min(0.3f * std::min(size.width, size.height), 40.0f);
    return std::max(0.0f, drawn - face.minX());
}

void fitLabel(engine::Label& label, float width, float height) {
    const engine::Size text = label.getContentSize();
    float scale = 1.0f;
    if (width > 0.0f && text.width > width) {
        scale = std::min(scale, width / text.width);
    }
    if (height > 0.0f && text.height > height) {
        scale = std::min(scale, height / text.height);
    }
    label.setScale(scale);
}

void fitCaption(engine::Label& label, engine::Rect face) {
    label.setMaxLineWidth(0.0f);
    fitOnFace(label, face);
}

void fitOnFace(engine::Label& label, engine::Rect face) {
    fitLabel(label, face.size.width, face.size.height);
    const engine::Size size = label.getContentSize();
    const float w = size.width * label.getScaleX();
    const float h = size.height * label.getScaleY();
    const engine::Vec2 anchor = label.getAnchorPoint();
    engine::Vec2 at = label.getPosition();
    const float left = at.x - anchor.x * w;
    const float bottom = at.y - anchor.y * h;
    at.x += std::max(0.0f, face.minX() - left) - std::max(0.0f, left + w - face.maxX());
    at.y += std::max(0.0f, face.minY() - bottom) - std::max(0.0f, bottom + h - face.maxY());
    label.setPosition(at);
}

void stackOnFace(engine::Label& top, engine::Label& bottom, engine::Rect face) {
    const engine::Size a = top.getContentSize();
    const engine::Size b = bottom.getContentSize();
    const float together = a.height + b.height;
    const float shared = together > face.size.height ? face.size.height / together : 1.0f;
    for (engine::Label* label : {&top, &bottom}) {
        const engine::Size size = label->getContentSize();
        float scale = shared;
        if (size.width * scale > face.size.width) {
            scale = face.size.width / size.width;
        }
        label->setScale(scale);
    }
    top.setAnchorPoint({0.5f, 1.0f});
    top.setPosition(face.midX(), face.maxY());
    bottom.setAnchorPoint({0.5f, 0.0f});
    bottom.setPosition(face.midX(), face.minY());
}

engine::Rect clearOfCornerBadge(engine::Rect face, engine::Size button) {
    constexpr float kGap = 2.0f;
    const float badgeLeft = button.width - 10.0f - kCornerBadgeSide / 2.0f - kGap;
    const float cut = std::max(0.0f, face.maxX() - badgeLeft);
    face.origin.x += cut;
    face.size.width = std::max(0.0f, face.size.width - 2.0f * cut);
    return face;
}

void fitOnButton(engine::Label& label, engine::Size button) {
    const engine::Rect face = buttonFace(button);
    const float r = std::min({buttonFaceCorner(button), face.size.width / 2.0f, face.size.height / 2.0f});
    // Shrinking lessens the label's reach into a curve, so a few rounds settle it.
    engine::Rect room = face;
    for (int round = 0; round < 4; ++round) {
        fitOnFace(label, room);
        const float h = label.getContentSize().height * label.getScaleY();
        const float bottom = label.getPositionY() - label.getAnchorPoint().y * h;
        const float reach = std::max({0.0f, face.minY() + r - bottom, bottom + h - (face.maxY() - r)});
        const float cut = r - std::sqrt(std::max(0.0f, r * r - std::min(reach, r) * std::min(reach, r)));
        // The room only narrows, so the rounds cannot swing between two sizes.
        const float left = std::max(room.minX(), face.minX() + cut);
        room = {left, face.minY(), std::max(0.0f, face.maxX() - (left - face.minX()) - left),
                face.size.height};
    }
    fitOnFace(label, room);
}

engine::Ref<engine::Node> seeThroughBand(engine::Color4 colour, float w, float h, engine::Vec2 position) {
    engine::Ref<engine::Node> band = engine::makeRef<engine::Node>();
    band->setAnchorPoint({0.0f, 0.0f});
    band->setContentSize({w, h});
    band->setPosition(position);
    band->addChild(screenRect(colour, w, h, {0.0f, 0.0f}, {0.0f, 0.0f}), -1);
    return band;
}
