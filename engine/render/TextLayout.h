#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A text broken into lines and measured with the real font, ready to be drawn into a texture.
///
/// Lines end at "\n" and, with a wrap width, before the word (or, in text without spaces such as
/// Japanese, the character) that would pass it. The size is the widest line and the line skip of
/// the font times the lines, each grown by twice the outline, or the box where one is set.
class TextLayout {
public:
    /// The longest text laid out: longer ones are cut there (at a character's start). The longest
    /// of the game's texts is 230 bytes.
    static constexpr std::size_t kMaxBytes = 4096;
    /// The largest texture a text makes, in pixels a side and in all (a picture's limits); what
    /// passes them is cut off.
    static constexpr int kMaxSide = 16384;
    static constexpr int kMaxPixels = 1 << 24;

    /// Lays out `text` (UTF-8; its first `kMaxBytes`) in `style`. A font that cannot be opened
    /// gives an empty layout.
    static TextLayout make(std::string_view text, const TextStyle& style);
    /// Lays out `text` in `style` again in this layout, keeping its buffers.
    void assign(std::string_view text, const TextStyle& style);

    /// The size in points (whole pixels).
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::vector<std::string>& lines() const { return lines_; }

    /// Draws the text in white with its black outline into a new texture of `size()`; the label's
    /// colour tints it when drawn. Null when there is nothing to draw (no text, no size).
    Ref<Texture> render() const;

private:
    TextStyle style_;
    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    int lineSkip_ = 0;
    int width_ = 0;
    int height_ = 0;
    int textTop_ = 0;
};

} // namespace engine
