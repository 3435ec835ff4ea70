#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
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

/// A solid rectangle of `w` x `h` points in `colour`, anchored at `anchor` on `position`.
engine::Ref<engine::ColorLayer> screenRect(engine::Color4 colour, float w, float h, engine::Vec2 anchor,
                                           engine::Vec2 position);

/// A menu at (0, 0) holding one button of `picture` (pressed: the same picture tinted (100, 100,
/// 100)) anchored at `anchor` on `position`, calling `action`. The button is handed out through
/// `button` when given (borrowed; the menu owns it). Null when the picture is missing.
engine::Ref<engine::Menu> screenButtonMenu(std::string_view picture, engine::Vec2 anchor,
                                           engine::Vec2 position, engine::ImageButton::Callback action,
                                           engine::ImageButton** button = nullptr);
