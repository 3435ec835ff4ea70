// The tracking permission screen: the reasons, and the grant, decline and never-ask buttons.
#include "screens/TrackingLayer.h"

#include "app/bridge/AppPlatform.h"
#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSlice.h"
#include "screens/MainMenuHandOver.h"
#include "screens/MenuAds.h"
#include "screens/Navigation.h"
#include "screens/Palette.h"
#include "screens/ScreenBuild.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>

namespace {

using engine::Vec2;

using palette::kRed;
constexpr float kHeaderHeight = 120.0f;
constexpr float kGap = 20.0f;
// "blank_56x28.png" stretched by its middle 36 x 8 from (10, 10).
constexpr engine::Rect kBlankCentre{10.0f, 10.0f, 36.0f, 8.0f};
// "button_select.png" (500 x 110) stretched by its middle 400 x 10 from (50, 50).
constexpr engine::Rect kButtonCentre{50.0f, 50.0f, 400.0f, 10.0f};
constexpr engine::Size kPermitSize{500.0f, 180.0f};
constexpr engine::Size kSmallSize{360.0f, 90.0f};
constexpr engine::Color3 kSmallTint{204, 204, 204};

float bottomOf(const engine::Node& node) {
    return node.getBoundingBox().origin.y;
}

const char* permitSubText() {
    if (AppPlatform::isATTStatusNotDetermined()) {
        return LocalizedString("tracking_permit_sub1", "トラッキング説明補助テキスト1");
    }
    if (Helper::isAttDialogShown()) {
        return LocalizedString("tracking_permit_sub2", "トラッキング説明補助テキスト2");
    }
    return LocalizedString("tracking_permit_sub3", "トラッキング説明補助テキスト３");
}

} // namespace

engine::Ref<engine::Scene> TrackingLayer::sceneWithInt(int origin) {
    engine::Ref<TrackingLayer> layer = createWithInt(origin);
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<TrackingLayer> TrackingLayer::createWithInt(int origin) {
    engine::Ref<TrackingLayer> layer = engine::makeRef<TrackingLayer>();
    return layer->initWithInt(origin) ? layer : nullptr;
}

engine::Ref<engine::Scene> TrackingLayer::relayOut() {
    if (handled) {
        return {};
    }
    engine::Ref<TrackingLayer> layer = engine::makeRef<TrackingLayer>();
    layer->buttonCount_ = buttonCount_;
    if (!layer->initWithInt(origin)) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool TrackingLayer::initWithInt(int from) {
    setName("TrackingLayer");
    origin = from;
    handled = false;
    const engine::Size visible = engine::Director::instance().visibleSize();
    const float w = visible.width;
    const float h = visible.height;

    addChild(screenRect({125, 213, 250, 255}, w, h, {0.0f, 0.0f}, {0.0f, 0.0f}), 0);
    engine::Ref<engine::ColorLayer> header =
        screenRect(palette::kBrown, w, kHeaderHeight, {0.0f, 1.0f}, {0.0f, h});
    engine::Ref<engine::NineSlice> box =
        screenbuild::nineSlice("blank_56x28.png", kBlankCentre, {w - 10.0f, 110.0f}, {231, 182, 132});
    if (!box) {
        return false;
    }
    box->setPosition(w / 2.0f, 62.0f);
    engine::Ref<engine::Label> title =
        screenLabel(LocalizedString("tracking_head_txt", "トラッキング見出し"), 40.0f, screenbuild::kBlack,
                    {0.5f, 0.5f}, {(w - 10.0f) / 2.0f, 55.0f});
    title->setHorizontalAlignment(engine::TextHAlignment::Center);
    box->addChild(title, 1);
    header->addChild(box, 1);
    addChild(header, 100);

    engine::Ref<engine::Label> explanation = screenbuild::wrappedLabel(
        LocalizedString("tracking_instruct_txt", "トラッキング説明テキスト"), 26.0f, screenbuild::kBlack,
        w - 20.0f, engine::TextHAlignment::Left, {0.5f, 1.0f}, {w / 2.0f, h - 140.0f});
    engine::Ref<engine::Label> reward = screenbuild::wrappedLabel(
        LocalizedString("tracking_reward_txt", "トラッキング報酬テキスト"), 26.0f, kRed, w - 20.0f,
        engine::TextHAlignment::Left, {0.5f, 1.0f}, {w / 2.0f, bottomOf(*explanation) - kGap});
    const float buttonsTop = bottomOf(*reward) - kGap;
    addChild(explanation, 1);
    addChild(reward, 1);

    // The first request from the startup offers no "dont_show_again"; later ones do.
    int count = 2;
    if (buttonCount_ > 0) {
        count = buttonCount_; // laid out again: the buttons it showed, the first request's two too
    } else if (origin == kFromStartup) {
        if (Helper::isFirstTracking()) {
            Helper::setFirstTracking(false);
        } else {
            count = 3;
        }
    }
    if (!buildButtons(w, buttonsTop, count)) {
        return false;
    }
    buttonCount_ = count;

    menu_ads::showFooterOnly();
    return true;
}

bool TrackingLayer::buildButtons(float w, float top, int count) {
    engine::Ref<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    float y = top;
    for (int tag = 0; tag < count; ++tag) {
        const bool permit = tag == kTagPermit;
        const engine::Size size = permit ? kPermitSize : kSmallSize;
        engine::Ref<engine::ImageButton> button = screenbuild::nineSliceButton(
            "button_select.png", kButtonCentre, size, permit ? screenbuild::kWhite : kSmallTint);
        if (!button) {
            return false;
        }
        button->setTag(tag);
        button->setAnchorPoint({0.5f, 1.0f});
        button->setPosition(w / 2.0f, y);
        button->setCallback([this](engine::ImageButton* sender) { menuCallback(sender); });
        if (permit) {
            button->addChild(screenLabel(LocalizedString("tracking_permit_main", "トラッキング許可する"),
                                         40.0f, screenbuild::kBlack, {0.5f, 1.0f}, {250.0f, 160.0f}),
                             1);
            // The smaller text wraps inside the straight part of the button's face, clear of its
            // rounded ends, and stands above its lip.
            const engine::Rect face = buttonFace(size);
            engine::Ref<engine::Label> sub = screenbuild::wrappedLabel(
                permitSubText(), 26.0f, screenbuild::kBlack,
                std::min(480.0f, face.size.width - 2.0f * buttonFaceCorner(size)),
                engine::TextHAlignment::Left, {0.5f, 0.0f}, {250.0f, std::max(20.0f, face.minY())});
            fitOnButton(*sub, size);
            button->addChild(sub, 1);
        } else {
            const char* text = tag == kTagNotPermit ? LocalizedString("not_permit", "許可しない")
                                                    : LocalizedString("dont_show_again", "今後表示しない");
            engine::Ref<engine::Label> label = screenLabel(text, 26.0f, screenbuild::kBlack, {0.5f, 0.5f},
                                                           {size.width / 2.0f, size.height / 2.0f});
            label->setHorizontalAlignment(engine::TextHAlignment::Center);
            button->addChild(label, 1);
        }
        menu->addChild(button);
        y -= size.height + kGap;
    }
    menu_ = menu.get();
    addChild(menu, 1);
    return true;
}

engine::ImageButton* TrackingLayer::button(int tag) const {
    return menu_ != nullptr ? dynamic_cast<engine::ImageButton*>(menu_->getChildByTag(tag)) : nullptr;
}

void TrackingLayer::menuCallback(engine::Node* sender) {
    if (sender == nullptr || handled) {
        return;
    }
    handled = true;
    Helper::playButton();
    switch (sender->getTag()) {
    case kTagPermit:
        if (AppPlatform::isATTStatusNotDetermined()) {
            AppPlatform::showATTDialog();
            Helper::setAttDialogShown(true);
        } else {
            AppPlatform::goATTSetting();
        }
        break;
    case kTagDontShowAgain:
        Helper::saveCurrentTracking(-1);
        break;
    default:
        break;
    }
    if (origin == kFromStartup) {
        // A title that cannot be built is counted by the director (null): the player tells why.
        engine::Director::instance().replaceScene(navigation().title(), kSceneFadeSeconds);
    } else {
        replaceWithMainMenu();
    }
}
