#pragma once

#include "engine/base/Color.h"

/// The colours more than one screen paints with. A colour only one screen uses stays beside it.
namespace palette {

constexpr engine::Color3 kBlack{0, 0, 0};
constexpr engine::Color3 kWhite{255, 255, 255};
constexpr engine::Color3 kRed{255, 0, 0};
/// The tint of a held button.
constexpr engine::Color3 kPressedTint{100, 100, 100};
/// The sky behind the title, the rounds and the results.
constexpr engine::Color4 kSkyBlue{193, 244, 255, 255};
/// The earth under the ground pictures, and the bars of the headers and footers.
constexpr engine::Color4 kBrown{111, 59, 7, 255};

} // namespace palette
