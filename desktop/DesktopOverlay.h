#pragma once

#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

class DesktopHost;

/// Draws the desktop host's placeholders over the game: the banner ("Ad banner") at the bottom,
/// the rectangle, the interstitial, reward video and leaderboard panels, and the copy notice.
///
/// It sits between the director and the real renderer: each frame it takes the game's draw list,
/// adds its own nodes (a small tree of its own, never part of a scene, so the game cannot see or
/// touch it) on top, and hands the whole to the renderer. Clicks on the placeholders are the host's
/// (`DesktopHost::click`); this class only draws.
class DesktopOverlay : public engine::Renderer {
public:
    /// `host` is borrowed and must outlive the overlay; `inner` is borrowed too and may be null
    /// (nothing is drawn, `lastFrame()` still holds the composed list).
    DesktopOverlay(const DesktopHost& host, engine::Renderer* inner);

    void render(const engine::DrawList& list) override;

    /// Brings the overlay's nodes up to date with the host and adds them to `list`.
    void drawInto(engine::DrawList& list);
    /// The game's list with the overlay on top, as last handed to the renderer.
    const engine::DrawList& lastFrame() const { return frame_; }

    /// The overlay's labels, for tests. Borrowed; null until their placeholder has first been drawn.
    engine::Label* bannerLabel() const { return bannerLabel_; }
    engine::Label* panelTitle() const { return panelTitle_; }
    engine::Label* panelBody() const { return panelBody_; }
    engine::Label* toastLabel() const { return toastLabel_; }

private:
    void layout();
    void updatePanel();

    const DesktopHost& host_;
    engine::Renderer* inner_;
    engine::DrawList frame_;
    engine::Ref<engine::Node> root_;
    engine::ColorLayer* banner_ = nullptr;
    engine::Label* bannerLabel_ = nullptr;
    engine::ColorLayer* rectangle_ = nullptr;
    engine::Label* rectangleLabel_ = nullptr;
    engine::Node* modal_ = nullptr;
    engine::ColorLayer* dim_ = nullptr;
    engine::ColorLayer* panel_ = nullptr;
    engine::Label* panelTitle_ = nullptr;
    engine::Label* panelBody_ = nullptr;
    engine::ColorLayer* progress_ = nullptr;
    engine::ColorLayer* toast_ = nullptr;
    engine::Label* toastLabel_ = nullptr;
};
