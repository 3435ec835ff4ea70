#pragma once

#include "engine/base/Size.h"

#include <string>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

/// How a label sets its text. Sizes are in points (one point is one pixel at design scale).
struct TextStyle {
    std::string fontName;
    float fontSize = 12.0f;
    /// Width in pixels of the black outline around every glyph (0: none).
    int outline = 0;
    bool underline = false;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    /// Lines longer than this wrap (0: only "\n" breaks lines). The box width, when set, wraps too.
    float wrapWidth = 0.0f;
    /// A fixed box: a width or height above 0 replaces the text's own width or height, the lines
    /// are aligned inside it and what does not fit is cut off.
    Size box;

    bool operator==(const TextStyle&) const = default;
};

} // namespace engine
