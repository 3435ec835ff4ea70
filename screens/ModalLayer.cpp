// The dialog: dimmed screen, panel, title, message and buttons, and the button chosen.
#include "screens/ModalLayer.h"

#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/Palette.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"

namespace {

using palette::kBlack;

} // namespace

engine::Ref<ModalLayer> ModalLayer::create(int kind, const char* title, const char* text,
                                           std::vector<std::string> labels) {
    engine::Ref<ModalLayer> dialog = engine::makeRef<ModalLayer>();
    if (!dialog->initWithArgs(kind, title, text, labels)) {
        return {};
    }
    return dialog;
}

void ModalLayer::relayOut() {
    const engine::Size visible = engine::Director::instance().visibleSize();
    const engine::Vec2 origin = engine::Director::instance().visibleOrigin();
    dim_->setContentSize(visible);
    panel_->setPosition(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
}

double ModalLayer::buttonX(int index, int count) {
    return (2.0 * index + 1.0) / (2.0 * count) * static_cast<double>(kPanelWidth);
}

bool ModalLayer::initWithArgs(int kind, const char* title, const char* text,
                              const std::vector<std::string>& labels) {
    selected_ = -1;
    kind_ = kind;
    buttonsLive_ = false;
    labels_ = labels;

    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    engine::Director::instance().events().addListener(listener_, this);

    engine::Ref<engine::ColorLayer> dim = engine::ColorLayer::create({0, 0, 0, kDimAlpha}, 0.0f, 0.0f);
    dim->setAnchorPoint({0.0f, 0.0f});
    dim->setPosition(0.0f, 0.0f);
    dim_ = dim.get();
    addChild(dim, 0);

    engine::Ref<engine::Sprite> panel = engine::Sprite::create("modal_back.png");
    if (!panel) {
        return false;
    }
    panel->setAnchorPoint({0.5f, 0.5f});
    panel_ = panel.get();
    addChild(panel, 1);
    relayOut();

    const char* font = Helper::getFontToUse();
    engine::Ref<engine::Label> titleLabel = engine::Label::createWithSystemFont(
        title != nullptr ? title : "", font, kTitleSize, {}, engine::TextHAlignment::Center);
    titleLabel->setMaxLineWidth(kTextBoxWidth);
    titleLabel->setColor(kBlack);
    titleLabel->setAnchorPoint({0.5f, 0.5f});
    titleLabel->setPosition(256.0f, 376.0f);
    panel->addChild(titleLabel, 1);

    engine::Ref<engine::Label> message = engine::Label::createWithSystemFont(
        text != nullptr ? text : "", font, kTextSize, {kTextBoxWidth, kTextBoxHeight},
        engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    message->setColor(kBlack);
    message->setAnchorPoint({0.5f, 0.5f});
    message->setPosition(256.0f, 210.0f);
    panel->addChild(message, 1);

    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    const int count = static_cast<int>(labels.size());
    for (int i = 0; i < count; ++i) {
        engine::Ref<engine::ImageButton> button = engine::ImageButton::create(
            "modal_button.png", {}, [this](engine::ImageButton* sender) { button_pushed(sender); });
        if (!button) {
            return false;
        }
        const engine::Vec2 at{static_cast<float>(buttonX(i, count)), kButtonY};
        button->setTag(i);
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(at);
        buttons_.push_back(button.get());

        engine::Ref<engine::Label> label = engine::Label::createWithSystemFont(
            labels[static_cast<std::size_t>(i)], font, kButtonTextSize, {}, engine::TextHAlignment::Center);
        label->setColor(kBlack);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(at);
        // One line on the button's face: a label too long for it shrinks instead of wrapping,
        // which in Japanese would break a word anywhere.
        const engine::Size size = button->getContentSize();
        engine::Rect face = buttonFace(size);
        face.origin = face.origin + at - engine::Vec2{size.width / 2.0f, size.height / 2.0f};
        fitCaption(*label, face);
        panel->addChild(label, 2);
        menu->addChild(button);
    }
    panel->addChild(menu, 1);
    return true;
}

engine::ImageButton* ModalLayer::button(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) {
        return nullptr;
    }
    return buttons_[static_cast<std::size_t>(index)];
}

void ModalLayer::button_pushed(engine::Node* sender) {
    if (buttonsLive_ && sender != nullptr) {
        selected_ = sender->getTag();
    }
}

bool ModalLayer::onTouchBegan(const engine::Touch&) {
    return true;
}
