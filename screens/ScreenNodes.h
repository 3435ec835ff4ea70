#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/TextStyle.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"

#include <functional>
#include <string_view>

/// Small builders for what every screen makes many times: labels in the game's font, solid
/// rectangles and one-button menus, each placed with its anchor.

/// A label of `text` in the game's font (`Helper::getFontToUse()`), `size` points, tinted `colour`,
/// lines aligned `align`, anchored at `anchor` on `position`.
engine::Ref<engine::Label> screenLabel(std::string_view text, float size, engine::Color3 colour,
                                       engine::Vec2 anchor, engine::Vec2 position,
                                       engine::TextHAlignment align = engine::TextHAlignment::Center);

/// The black outline, in pixels, of the white countdown ("3", "2", "1", "START!", "TIME UP!") on
/// the rounds' see-through grey band.
constexpr int kCountdownOutline = 4;

/// The rounds' countdown band, `w` x `h` points from its bottom-left corner at `position`: a
/// see-through fill of `colour` under whatever is added to it. Its children are not faded with the
/// fill (a node's opacity carries over to its children), so its texts show at full strength.
engine::Ref<engine::Node> seeThroughBand(engine::Color4 colour, float w, float h, engine::Vec2 position);

/// A solid rectangle of `w` x `h` points in `colour`, anchored at `anchor` on `position`.
engine::Ref<engine::ColorLayer> screenRect(engine::Color4 colour, float w, float h, engine::Vec2 anchor,
                                           engine::Vec2 position);

/// A menu at (0, 0) holding one button of `picture` (pressed: the same picture tinted (100, 100,
/// 100)) anchored at `anchor` on `position`, calling `action`. The button is handed out through
/// `button` when given (borrowed; the menu owns it). Null when the picture is missing.
engine::Ref<engine::Menu> screenButtonMenu(std::string_view picture, engine::Vec2 anchor,
                                           engine::Vec2 position, engine::ImageButton::Callback action,
                                           engine::ImageButton** button = nullptr);

/// The part of a button picture `size` points big that a caption can be read on, in the button's
/// own points: clear of its outline by a few points and above the darker lip along its foot (our
/// button pictures are all drawn with the same outline and lip for their size).
engine::Rect buttonFace(engine::Size size);
/// The radius of the rounded corners of that face, in points: a caption near a corner must stay
/// inside the curve.
float buttonFaceCorner(engine::Size size);

/// Scales `label` down, never up, so that its text is at most `width` x `height` points (a side of
/// 0 is free) in its parent's points. A label that fits keeps its size: the given sizes stand
/// wherever the text fits, and a line too long for its place shrinks rather than running out.
void fitLabel(engine::Label& label, float width, float height = 0.0f);

/// Sets `label` as its own lines (no wrapping) and fits it onto `face` as `fitOnFace` does: a
/// caption that shrinks to fit rather than wrapping in mid-word.
void fitCaption(engine::Label& label, engine::Rect face);

/// Fits `label` into `face` (a rectangle in its parent's points): scaled down as `fitLabel` does
/// when it is larger, then moved the least distance that brings it wholly onto the face. A label
/// already on its face stays as it was.
void fitOnFace(engine::Label& label, engine::Rect face);

/// Fits two labels onto one `face`, `top` over `bottom`: both shrink by the same factor when
/// together they are taller than the face (each further when wider), then `top` stands at the
/// face's top and `bottom` on its foot. Their anchors become (0.5, 1) and (0.5, 0).
void stackOnFace(engine::Label& top, engine::Label& bottom, engine::Rect face);

/// The side of the number badge ("notice_icon.png") centred 10 points in from a button's or
/// row's top-right corner.
constexpr float kCornerBadgeSide = 44.0f;

/// `face` of a button `button` points big narrowed evenly on both sides (its captions are centred)
/// so that it keeps clear of the corner badge.
engine::Rect clearOfCornerBadge(engine::Rect face, engine::Size button);

/// Fits `label`, a child of a button `button` points big (or placed in its points), onto the
/// button's rounded face as `fitOnFace` does, shrinking it further where it reaches into a
/// corner's curve.
void fitOnButton(engine::Label& label, engine::Size button);
