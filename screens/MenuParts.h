#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/Palette.h"

#include <functional>
#include <string_view>

// Small builders the menu-side screens share: labels and rectangles (over ScreenNodes.h), and
// pictures and image buttons that still leave a usable screen when their file is missing.
namespace menu_parts {

using palette::kBlack;
using palette::kWhite;
/// The tint of a pressed row or button.
inline constexpr engine::Color3 kPressed = palette::kPressedTint;

/// A label in the game's font, black unless told, its lines left-aligned (the same as
/// `screenLabel` with those defaults).
engine::Ref<engine::Label> label(std::string_view text, float points, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Color3 colour = kBlack);
/// A solid rectangle with its bottom-left corner at `position` (`screenRect` with anchor (0, 0)).
engine::Ref<engine::ColorLayer> rect(engine::Color4 colour, float w, float h, engine::Vec2 position);
/// A picture; a missing one is reported in the game's log and gives an empty sprite, so the screen still
/// builds and shows the rest.
engine::Ref<engine::Sprite> picture(std::string_view file, engine::Vec2 anchor, engine::Vec2 position);
/// An image button of one picture (the pressed look tinted), centred at `position`; the callback
/// gets the button. A missing picture is reported and gives a button of empty looks.
engine::Ref<engine::ImageButton> button(std::string_view file, engine::Vec2 position,
                                        std::function<void(engine::ImageButton*)> callback);

} // namespace menu_parts
