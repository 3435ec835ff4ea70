#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/TextStyle.h"
#include "screens/Palette.h"

#include <string_view>

namespace engine {
class ImageButton;
class Label;
class NineSlice;
class Sprite;
} // namespace engine

/// Small builders for what the startup, title, share and tracking screens put together again and
/// again, beside the builders of ScreenNodes.h. Every label is in the game's one font.
namespace screenbuild {

/// A label `width` points wide, its text wrapped to that width and aligned inside it, placed by its
/// anchor.
engine::Ref<engine::Label> wrappedLabel(std::string_view text, float points, engine::Color3 colour,
                                        float width, engine::TextHAlignment align, engine::Vec2 anchor,
                                        engine::Vec2 position);
/// A sprite of the picture `file` placed by its anchor; null when the picture is missing.
engine::Ref<engine::Sprite> picture(std::string_view file, engine::Vec2 anchor, engine::Vec2 position);
/// A picture stretched to `size` by its nine parts (`centre` in the picture's pixels from its
/// top-left corner), tinted; null when the picture is missing.
engine::Ref<engine::NineSlice> nineSlice(std::string_view file, engine::Rect centre, engine::Size size,
                                         engine::Color3 tint = {255, 255, 255});
/// A button of two nine-slice copies of `file` at `size`: the normal one tinted `tint`, the pressed
/// one tinted (100, 100, 100) over it. Null when the picture is missing.
engine::Ref<engine::ImageButton> nineSliceButton(std::string_view file, engine::Rect centre,
                                                 engine::Size size, engine::Color3 tint = {255, 255, 255});

using palette::kBlack;
using palette::kPressedTint;
using palette::kWhite;

} // namespace screenbuild
