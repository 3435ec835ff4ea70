#pragma once

#include "engine/render/TextLayout.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A line or block of text in a font (SDL2_ttf), drawn from a texture of its own.
///
/// The content size is measured from the real font each time the text or the style changes (see
/// `TextLayout`; a font measured often sums known lines from its `GlyphTable`, to the pixel what
/// SDL_ttf gives), so it can be read right after a setter. The texture is made again only when the
/// text or the style has changed since the last draw, and only then; setting an equal value
/// changes nothing. The colour (node colour) tints the white glyphs, so it costs no redraw; the
/// outline stays black. Anchor (0.5, 0.5).
class Label : public Node {
public:
    /// `fontName` is a font file name (the game's system font: "/system/fonts/DroidSans.ttf"),
    /// `fontSize` in points. A `dimensions` width or height above 0 fixes that side of the box.
    [[nodiscard]] static Ref<Label> create(std::string_view text, std::string_view fontName, float fontSize,
                                           Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                           TextVAlignment vAlign = TextVAlignment::Top);
    [[nodiscard]] static Ref<Label> createWithSystemFont(std::string_view text, std::string_view fontName,
                                                         float fontSize, Size dimensions = {},
                                                         TextHAlignment hAlign = TextHAlignment::Left,
                                                         TextVAlignment vAlign = TextVAlignment::Top) {
        return create(text, fontName, fontSize, dimensions, hAlign, vAlign);
    }

    Label(std::string_view text, TextStyle style);

    void setString(std::string_view text);
    const std::string& getString() const { return text_; }

    void setSystemFontName(std::string_view fontName);
    const std::string& getSystemFontName() const { return style_.fontName; }
    void setSystemFontSize(float points);
    float getSystemFontSize() const { return style_.fontSize; }
    /// A black outline `width` pixels wide round every glyph (0: none). The size grows by twice it.
    void enableOutline(int width);
    void disableOutline() { enableOutline(0); }
    int getOutlineWidth() const { return style_.outline; }
    void enableUnderline(bool on = true);
    bool isUnderlined() const { return style_.underline; }
    void setHorizontalAlignment(TextHAlignment align);
    void setVerticalAlignment(TextVAlignment align);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
    TextVAlignment getVerticalAlignment() const { return style_.vAlign; }
    /// Lines longer than `width` points wrap; the label is as wide as its widest line (0: no wrap).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return style_.wrapWidth; }
    /// A fixed box in points: a side above 0 is the content size on that side, text wraps at the
    /// box width and is aligned inside it (vertically too); what does not fit is cut off.
    void setDimensions(float width, float height);
    Size getDimensions() const { return style_.box; }
    /// The text colour (the node colour); the alpha is ignored, opacity fades the label.
    void setTextColor(Color4 color) { setColor(color.rgb()); }

    /// The lines as laid out.
    const std::vector<std::string>& lines() const { return layout_.lines(); }
    /// The texture of the current text, made now if it is out of date; null when there is nothing
    /// to draw. Borrowed; replaced when the text or style changes.
    Texture* texture();
    /// How many times the texture has been made.
    int renderCount() const { return renders_; }

    void draw(DrawList& list, const Affine& nodeToWorld, float opacity) override;

private:
    void setStyle(const TextStyle& style);
    template <typename Edit> void editStyle(Edit edit) {
        TextStyle s = style_;
        edit(s);
        setStyle(s);
    }
    void relayout();

    std::string text_;
    TextStyle style_;
    TextLayout layout_;
    Ref<Texture> texture_;
    bool stale_ = true;
    int renders_ = 0;
};

} // namespace engine
