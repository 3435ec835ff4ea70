// The label: its text measured with the real font and drawn from a texture of its own.
#include "engine/scene/Label.h"

#include "engine/render/TexturedQuad.h"

namespace engine {

Ref<Label> Label::create(std::string_view text, std::string_view fontName, float fontSize, Size dimensions,
                         TextHAlignment hAlign, TextVAlignment vAlign) {
    TextStyle style;
    style.fontName = std::string(fontName);
    style.fontSize = fontSize;
    style.box = dimensions;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    return makeRef<Label>(text, std::move(style));
}

Label::Label(std::string_view text, TextStyle style) : text_(text), style_(std::move(style)) {
    setAnchorPoint({0.5f, 0.5f});
    relayout();
}

void Label::setString(std::string_view text) {
    if (text != text_) {
        text_.assign(text);
        relayout();
    }
}

void Label::setSystemFontName(std::string_view fontName) {
    editStyle([&](TextStyle& s) { s.fontName = std::string(fontName); });
}

void Label::setSystemFontSize(float points) {
    editStyle([&](TextStyle& s) { s.fontSize = points; });
}

void Label::enableOutline(int width) {
    editStyle([&](TextStyle& s) { s.outline = width < 0 ? 0 : width; });
}

void Label::enableUnderline(bool on) {
    editStyle([&](TextStyle& s) { s.underline = on; });
}

void Label::setHorizontalAlignment(TextHAlignment align) {
    setAlignment(align, style_.vAlign);
}

void Label::setVerticalAlignment(TextVAlignment align) {
    setAlignment(style_.hAlign, align);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    editStyle([&](TextStyle& s) {
        s.hAlign = h;
        s.vAlign = v;
    });
}

void Label::setMaxLineWidth(float width) {
    editStyle([&](TextStyle& s) { s.wrapWidth = width < 0.0f ? 0.0f : width; });
}

void Label::setDimensions(float width, float height) {
    editStyle([&](TextStyle& s) { s.box = {width < 0.0f ? 0.0f : width, height < 0.0f ? 0.0f : height}; });
}

void Label::setStyle(const TextStyle& style) {
    if (!(style == style_)) {
        style_ = style;
        relayout();
    }
}

// Measuring is cheap next to drawing the glyphs, so the size is kept current at once and the
// pixels wait for the next draw.
void Label::relayout() {
    layout_.assign(text_, style_);
    setContentSize(layout_.size());
    stale_ = true;
}

Texture* Label::texture() {
    if (stale_) {
        texture_ = layout_.render();
        stale_ = false;
        ++renders_;
    }
    return texture_.get();
}

void Label::draw(DrawList& list, const Affine& nodeToWorld, float opacity) {
    Texture* t = texture();
    if (!t) {
        return;
    }
    Size s = getContentSize();
    addTexturedQuad(list, nodeToWorld, t,
                    Rect(0.0f, 0.0f, static_cast<float>(t->width()), static_cast<float>(t->height())),
                    Rect(0.0f, 0.0f, s.width, s.height), drawTint(getColor(), opacity));
}

} // namespace engine
