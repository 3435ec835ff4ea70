// Breaking a text into lines with the real font and measuring them, ready to be drawn into a texture.
#include "engine/render/TextLayout.h"

#include "engine/base/Utf8.h"
#include "engine/render/FontCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bytes of the character at the start of `text`, as the game's one decoder walks it.
std::size_t utf8Length(std::string_view text) {
    return std::max<std::size_t>(1, utf8::decode(text).length);
}

// Byte offset of the first `chars` characters of `text`.
std::size_t bytesOfChars(std::string_view text, int chars) {
    std::size_t at = 0;
    for (int i = 0; i < chars && at < text.size(); ++i) {
        at += utf8Length(text.substr(at));
    }
    return std::min(at, text.size());
}

// The lines of a layout being made again, written over the strings of the last one: a label that
// changes its figures every frame keeps its buffers.
struct Lines {
    std::vector<std::string>& all;
    std::size_t used = 0;
    void add(std::string_view line) {
        if (used == all.size()) {
            all.emplace_back(line);
        } else {
            all[used].assign(line);
        }
        ++used;
    }
};

// The characters of `text`, counted as SDL_ttf counts them.
std::size_t charsIn(std::string_view text) {
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size(); at += utf8Length(text.substr(at))) {
        ++chars;
    }
    return chars;
}

// Greedy line breaking of one paragraph: as many characters as fit, pulled back to the last space
// when there is one, so words stay whole; text without spaces breaks between any two characters.
// Each line is measured on a window of the text just longer than what fits (grown while it all
// fits), so a long paragraph costs in proportion to its length, not to its length squared.
void wrapParagraph(TTF_Font* font, std::string_view paragraph, int maxWidth, Lines& out) {
    if (maxWidth <= 0 || paragraph.empty()) {
        out.add(paragraph);
        return;
    }
    // Characters past the fitting ones kept in the window, so that the last that fit is measured
    // with the ones that follow it (kerning pairs) as in the whole text.
    constexpr std::size_t kLookAhead = 4;
    std::size_t pos = 0;
    std::string window;
    while (pos < paragraph.size()) {
        const std::string_view rest = paragraph.substr(pos);
        std::size_t windowBytes = 256;
        int count = 0;
        for (;;) {
            window.assign(utf8::prefix(rest, windowBytes));
            int extent = 0;
            TTF_MeasureUTF8(font, window.c_str(), maxWidth, &extent, &count);
            if (window.size() == rest.size() ||
                static_cast<std::size_t>(count) + kLookAhead < charsIn(window)) {
                break;
            }
            windowBytes *= 2;
        }
        std::size_t fit = bytesOfChars(window, count);
        if (fit >= rest.size()) {
            out.add(rest);
            return;
        }
        std::size_t take = fit;
        std::size_t next = fit;
        if (fit == 0) {
            // Not even one character fits: give it a line of its own so the text moves on.
            take = next = utf8Length(rest);
        } else if (rest[fit] != ' ') {
            std::size_t space = rest.rfind(' ', fit);
            if (space != std::string::npos && space > 0) {
                take = space;
                next = space;
            }
        }
        std::string_view line = rest.substr(0, take);
        while (!line.empty() && line.back() == ' ') {
            line.remove_suffix(1);
        }
        out.add(line);
        pos += next;
        while (pos < paragraph.size() && paragraph[pos] == ' ') {
            ++pos;
        }
    }
}

// Straight-alpha "over": draws `src` (any format) onto the RGBA buffer at (left, top), clipped.
void blendOver(SDL_Surface* src, std::vector<std::uint8_t>& dst, int dstW, int dstH, int left, int top) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return;
    }
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const int dy = top + y;
        if (dy < 0 || dy >= dstH) {
            continue;
        }
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const int dx = left + x;
            const std::uint8_t* s = row + x * 4;
            if (dx < 0 || dx >= dstW || s[3] == 0) {
                continue;
            }
            std::uint8_t* d = dst.data() + (static_cast<std::size_t>(dy) * static_cast<std::size_t>(dstW) +
                                            static_cast<std::size_t>(dx)) *
                                               4u;
            const float sa = s[3] / 255.0f;
            const float da = d[3] / 255.0f;
            const float oa = sa + da * (1.0f - sa);
            for (int c = 0; c < 3; ++c) {
                float v = (s[c] * sa + d[c] * da * (1.0f - sa)) / oa;
                d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

int fontPixels(float points) {
    return std::max(1, static_cast<int>(std::lround(points)));
}

} // namespace

TextLayout TextLayout::make(std::string_view text, const TextStyle& style) {
    TextLayout layout;
    layout.assign(text, style);
    return layout;
}

void TextLayout::assign(std::string_view whole, const TextStyle& style) {
    // A label shows a few lines; a text of any length (a file's or a remote value) is cut well past
    // what any screen shows, before it costs anything to lay out.
    const std::string_view given = utf8::prefix(whole, kMaxBytes);
    // Bad bytes become U+FFFD first, so SDL_ttf's own decoder and ours count the same characters.
    std::string clean;
    std::string_view text = given;
    if (!utf8::wellFormed(given)) {
        clean = utf8::sanitized(given);
        text = clean;
    }
    style_ = style;
    lineWidths_.clear();
    lineSkip_ = 0;
    width_ = 0;
    height_ = 0;
    textTop_ = 0;
    Lines lines{lines_};
    TTF_Font* font = FontCache::shared().font(style.fontName, fontPixels(style.fontSize), 0, style.underline);
    if (!font) {
        lines_.clear();
        return;
    }
    const int outline = std::max(0, style.outline);
    const float wrap = style.box.width > 0.0f ? style.box.width : style.wrapWidth;
    const int maxLineWidth = wrap > 0.0f ? std::max(1, static_cast<int>(std::floor(wrap)) - 2 * outline) : 0;

    if (!text.empty()) {
        std::size_t start = 0;
        while (true) {
            std::size_t end = text.find('\n', start);
            std::string_view paragraph =
                text.substr(start, end == std::string_view::npos ? end : end - start);
            wrapParagraph(font, paragraph, maxLineWidth, lines);
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }

    lines_.resize(lines.used);
    GlyphTable* table = FontCache::shared().glyphTable(font);
    lineSkip_ = TTF_FontLineSkip(font);
    int widest = 0;
    // A rendered line can be taller than the line skip (descenders reach below it), so the block
    // is as tall as the skips between its lines plus the tallest rendered line.
    int tallest = TTF_FontHeight(font);
    for (const std::string& line : lines_) {
        int w = 0;
        int h = 0;
        if (!line.empty() && table) {
            table->size(line, w, h);
        } else if (!line.empty()) {
            TTF_SizeUTF8(font, line.c_str(), &w, &h);
        }
        lineWidths_.push_back(w);
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    const int lineCount = static_cast<int>(lines_.size());
    const int textW = lineCount == 0 ? 0 : widest + 2 * outline;
    const int textH =
        lineCount == 0 ? 0 : (lineCount - 1) * lineSkip_ + std::max(tallest, lineSkip_) + 2 * outline;
    width_ = style.box.width > 0.0f ? static_cast<int>(std::ceil(style.box.width)) : textW;
    height_ = style.box.height > 0.0f ? static_cast<int>(std::ceil(style.box.height)) : textH;
    // What would pass a picture's limits is cut off, as a box cuts what does not fit in it.
    width_ = std::min(width_, kMaxSide);
    height_ = std::min({height_, kMaxSide, width_ > 0 ? kMaxPixels / width_ : 0});
    switch (style.vAlign) {
    case TextVAlignment::Top:
        textTop_ = 0;
        break;
    case TextVAlignment::Center:
        textTop_ = (height_ - textH) / 2;
        break;
    case TextVAlignment::Bottom:
        textTop_ = height_ - textH;
        break;
    }
}

Ref<Texture> TextLayout::render() const {
    if (width_ <= 0 || height_ <= 0 || lines_.empty()) {
        return nullptr;
    }
    const int outline = std::max(0, style_.outline);
    const int size = fontPixels(style_.fontSize);
    TTF_Font* fill = FontCache::shared().font(style_.fontName, size, 0, style_.underline);
    TTF_Font* edge =
        outline > 0 ? FontCache::shared().font(style_.fontName, size, outline, style_.underline) : nullptr;
    if (!fill) {
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color black{0, 0, 0, 255};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) {
            continue;
        }
        const int boxW = lineWidths_[i] + 2 * outline;
        int x = 0;
        if (style_.hAlign == TextHAlignment::Center) {
            x = (width_ - boxW) / 2;
        } else if (style_.hAlign == TextHAlignment::Right) {
            x = width_ - boxW;
        }
        const int y = textTop_ + static_cast<int>(i) * lineSkip_;
        // The outline is the same glyphs grown by `outline` pixels each side, drawn first in black;
        // the white glyphs go on top, inset by the outline.
        if (edge) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(edge, lines_[i].c_str(), black)) {
                blendOver(s, pixels, width_, height_, x, y);
                SDL_FreeSurface(s);
            }
        }
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(fill, lines_[i].c_str(), white)) {
            blendOver(s, pixels, width_, height_, x + outline, y + outline);
            SDL_FreeSurface(s);
        }
    }
    return Texture::create(width_, height_, std::move(pixels));
}

} // namespace engine
