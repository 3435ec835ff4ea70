// Drawing the desktop host's placeholders for ads, leaderboards and the copy notice over the game.
#include "desktop/DesktopOverlay.h"

#include "desktop/DesktopHost.h"
#include "engine/core/View.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cmath>
#include <string>

namespace {

constexpr float kTitleSize = 44.0f;
constexpr float kTextSize = 28.0f;
// Used twice: between the panel and the sides of the design area, and again inside the panel
// around the progress bar.
constexpr float kPanelMargin = 40.0f;
constexpr float kProgressHeight = 16.0f;

// The pointer is read before the move empties the Ref. From then on the parent owns the node, so
// the result stays valid only while the node remains in the tree.
template <typename T> T* adopt(engine::Node& parent, engine::Ref<T> node) {
    T* borrowed = node.get();
    parent.addChild(std::move(node));
    return borrowed;
}

// The label in `slot`, made the first time it is needed: a placeholder never shown costs no
// opened font.
engine::Label& labelIn(engine::Label*& slot, engine::Node& parent, const char* text, float size,
                       engine::Color3 colour = {255, 255, 255}) {
    // Text, size and colour count only on the call that creates the label; later calls return it
    // unchanged, so changing text needs setString().
    if (slot == nullptr) {
        engine::Ref<engine::Label> label = engine::Label::create(text, Helper::getFontToUse(), size);
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        label->setColor(colour);
        slot = adopt(parent, std::move(label));
    }
    return *slot;
}

// `format` with its one "%s" replaced by `value`.
std::string filled(std::string format, const std::string& value) {
    const std::size_t at = format.find("%s");
    return at == std::string::npos ? format : format.replace(at, 2, value);
}

constexpr engine::Color3 kTitleColour{30, 30, 40};
constexpr engine::Color3 kBodyColour{60, 60, 70};

void place(engine::ColorLayer& layer, const engine::Rect& rect) {
    layer.setPosition(rect.origin);
    layer.setContentSize(rect.size);
}

void centre(engine::Label& label, const engine::Node& in, float yShare = 0.5f) {
    label.setPosition(in.getContentSize().width * 0.5f, in.getContentSize().height * yShare);
}

// Whole seconds still to go, counted up as a countdown shows them (4.2 s left shows 5).
std::string secondsLeft(double limit, double seconds) {
    const double left = limit - seconds;
    // Clamped so that an overrun shows 0: a limit of 5 with 6.3 s elapsed would otherwise give -1.
    return std::to_string(static_cast<int>(std::ceil(left > 0.0 ? left : 0.0)));
}

} // namespace

DesktopOverlay::DesktopOverlay(const DesktopHost& host, engine::Renderer* inner)
    : host_(host), inner_(inner), root_(engine::Node::create()) {
    using engine::Color4;
    // The labels are made when their placeholder first shows (labelIn).
    banner_ = adopt(*root_, engine::ColorLayer::create(Color4(48, 48, 56, 235), 1.0f, 1.0f));
    rectangle_ = adopt(*root_, engine::ColorLayer::create(Color4(70, 80, 110, 235), 1.0f, 1.0f));
    // The dimmer and the panel are siblings: a child would take on the dimmer's translucency.
    modal_ = adopt(*root_, engine::Node::create());
    dim_ = adopt(*modal_, engine::ColorLayer::create(Color4(0, 0, 0, 190), 1.0f, 1.0f));
    panel_ = adopt(*modal_, engine::ColorLayer::create(Color4(245, 245, 250, 255), 1.0f, 1.0f));
    // Over the panel's labels, whenever they are made.
    engine::Ref<engine::ColorLayer> progress =
        engine::ColorLayer::create(Color4(240, 170, 30, 255), 1.0f, kProgressHeight);
    // Done by hand because adopt() passes no z-order; the pointer is again taken before the move.
    progress_ = progress.get();
    panel_->addChild(std::move(progress), 1);
    toast_ = adopt(*root_, engine::ColorLayer::create(Color4(20, 20, 20, 220), 1.0f, 1.0f));
}

void DesktopOverlay::render(const engine::DrawList& list) {
    // The incoming list is const and the overlay appends to it, hence the copy, which also stays
    // available after the call.
    frame_ = list;
    drawInto(frame_);
    if (inner_ != nullptr) {
        inner_->render(frame_);
    }
}

void DesktopOverlay::drawInto(engine::DrawList& list) {
    // Must come before the visit, which would otherwise draw last frame's positions and
    // visibility.
    layout();
    root_->visit(list, engine::Affine::identity(), 1.0f);
}

void DesktopOverlay::layout() {
    const engine::Size design = engine::View::shared().designSize();

    banner_->setVisible(host_.isBannerShown());
    place(*banner_, host_.bannerRect());
    if (host_.isBannerShown()) {
        centre(labelIn(bannerLabel_, *banner_, LocalizedString("desk_ad_banner", "広告バナー"), kTextSize),
               *banner_);
    }

    rectangle_->setVisible(host_.isRectangleShown());
    place(*rectangle_, host_.rectangleRect());
    if (host_.isRectangleShown()) {
        centre(labelIn(rectangleLabel_, *rectangle_,
                       LocalizedString("desk_ad_rectangle", "広告（レクタングル）"), kTextSize),
               *rectangle_);
    }

    // The dimmer covers the whole design area; it is laid over the bars as well, though the
    // renderer clips them away (they are black already).
    const engine::View& view = engine::View::shared();
    const float barX = view.barWidthPixels() / view.scale();
    const float barY = view.barHeightPixels() / view.scale();
    modal_->setVisible(host_.modal() != nullptr);
    place(*dim_, {-barX, -barY, design.width + 2.0f * barX, design.height + 2.0f * barY});
    place(*panel_,
          {kPanelMargin, design.height * 0.3f, design.width - 2.0f * kPanelMargin, design.height * 0.4f});
    updatePanel();

    toast_->setVisible(!host_.toast().empty());
    if (host_.toast().empty() && toastLabel_ == nullptr) {
        return;
    }
    engine::Label& toastLabel = labelIn(toastLabel_, *toast_, "", kTextSize);
    toastLabel.setString(host_.toast());
    const engine::Size text = toastLabel.getContentSize();
    // Under the header band, where the screens keep their titles rather than their buttons (near
    // the foot it covered the share screen's Back button).
    const float height = text.height + 24.0f;
    place(*toast_, {(design.width - text.width) * 0.5f - 24.0f,
                    design.height - Helper::getHeaderH() - 20.0f - height, text.width + 48.0f, height});
    centre(toastLabel, *toast_);
}

void DesktopOverlay::updatePanel() {
    const DesktopHost::Modal* modal = host_.modal();
    progress_->setVisible(false);
    if (modal == nullptr) {
        return;
    }
    const double seconds = host_.modalSeconds();
    labelIn(panelTitle_, *panel_, "", kTitleSize, kTitleColour);
    labelIn(panelBody_, *panel_, "", kTextSize, kBodyColour);
    switch (*modal) {
    case DesktopHost::Modal::Interstitial:
        panelTitle_->setString(LocalizedString("desk_interstitial", "全画面広告"));
        if (host_.isHeadless()) {
            panelBody_->setString(filled(LocalizedString("desk_closes_in", "あと %s 秒で閉じます"),
                                         secondsLeft(DesktopHost::kHeadlessCloseSeconds, seconds)));
        } else {
            panelBody_->setString(LocalizedString("desk_click_to_close", "クリックで閉じます"));
        }
        break;
    case DesktopHost::Modal::RewardVideo: {
        panelTitle_->setString(LocalizedString("desk_reward_video", "リワード動画"));
        panelBody_->setString(
            filled(LocalizedString("desk_reward_left", "のこり %s 秒\nクリックで飛ばせます"),
                   secondsLeft(DesktopHost::kRewardVideoSeconds, seconds)));
        const float share = static_cast<float>(seconds / DesktopHost::kRewardVideoSeconds);
        const float full = panel_->getContentSize().width - 2.0f * kPanelMargin;
        progress_->setVisible(true);
        progress_->setPosition(kPanelMargin, kPanelMargin);
        progress_->setContentSize({full * (share < 1.0f ? share : 1.0f), kProgressHeight});
        break;
    }
    case DesktopHost::Modal::Leaderboard: {
        std::string body;
        for (const std::string& line : host_.leaderboardLines()) {
            body += line + "\n";
        }
        panelTitle_->setString(LocalizedString("desk_leaderboard", "ランキング"));
        panelBody_->setString(
            (body.empty() ? std::string(LocalizedString("desk_no_scores", "まだ記録がありません")) + "\n"
                          : body) +
            "\n" + LocalizedString("desk_click_to_close", "クリックで閉じます"));
        break;
    }
    }
    centre(*panelTitle_, *panel_, 0.8f);
    centre(*panelBody_, *panel_, 0.4f);
}
