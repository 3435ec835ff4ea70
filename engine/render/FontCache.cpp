/*
 * Turns a font name, size and style into an opened SDL_ttf font, opening each combination once. A
 * request for the system font first scans a short list; otherwise the name is resolved to a file
 * and looked up in a map, and only a miss there opens the file. The map, the list and the table
 * records share the same raw font pointers, so they must be emptied together.
 */
#include "engine/render/FontCache.h"

#include "engine/io/Resources.h"

#include <cstdio>
#include <filesystem>

namespace engine {

namespace {
// Fonts that cover Latin and Japanese, in order of preference. Droid Sans Fallback is left out on
// purpose: it has no Latin glyphs and shows boxes for them.
constexpr const char* kSystemFontCandidates[] = {
    "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
    "/usr/share/fonts/opentype/vlgothic/VL-PGothic-Regular.ttf",
    "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
    "/usr/share/fonts/truetype/ipaexfont-gothic/ipaexg.ttf",
};

const std::string& systemFontFile() {
    // The search runs once per process and its result is kept even when empty, so the warning
    // prints once and a font installed later is not noticed until a restart.
    static const std::string path = [] {
        for (const char* candidate : kSystemFontCandidates) {
            std::error_code ec;
            // The `error_code` overload reports a failed check as false instead of throwing, so
            // the loop goes on to the next candidate.
            if (std::filesystem::is_regular_file(candidate, ec)) {
                return std::string(candidate);
            }
        }
        std::fprintf(stderr, "font: no font covering Latin and Japanese is installed (fonts-vlgothic)\n");
        return std::string();
    }();
    return path;
}
} // namespace

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    clear();
}

std::string FontCache::resolve(std::string_view fontName) {
    if (!fontName.empty() && fontName != kSystemFontName) {
        std::string found = Resources::fullPath(fontName);
        if (!found.empty()) {
            return found;
        }
    }
    return systemFontFile();
}

TTF_Font* FontCache::font(std::string_view fontName, int pixelSize, int outline, bool underline) {
    // Clamping comes before any lookup, so sizes 0 and 1 share one entry instead of opening the
    // same font twice.
    pixelSize = pixelSize < 1 ? 1 : pixelSize;
    outline = outline < 0 ? 0 : outline;
    const bool system = fontName.empty() || fontName == kSystemFontName;
    if (system) {
        for (const SystemFont& s : systemFonts_) {
            if (s.pixelSize == pixelSize && s.outline == outline && s.underline == underline) {
                return s.font;
            }
        }
    }
    std::string file = resolve(fontName);
    if (file.empty()) {
        return nullptr;
    }
    // The key holds the resolved file, not the name asked for, so unknown names that fall back to
    // the system font share its entry.
    Key key{file, pixelSize, outline, underline};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        // Reached when the system font was first opened under another name: the short list learns
        // it here, and the next request skips resolving.
        if (system) {
            systemFonts_.push_back({pixelSize, outline, underline, it->second});
        }
        return it->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "font: cannot start SDL_ttf: %s\n", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    // A failure is not remembered: the next request tries the file again and prints again.
    if (!font) {
        std::fprintf(stderr, "font: cannot open %s: %s\n", file.c_str(), TTF_GetError());
        return nullptr;
    }
    // Each style gets its own opened font: changing the outline or style of an open font throws
    // away its glyph cache, which would make alternating labels slow.
    TTF_SetFontOutline(font, outline);
    TTF_SetFontStyle(font, underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
    opened_[font] = Opened{file, pixelSize, nullptr};
    fonts_.emplace(std::move(key), font);
    if (system) {
        systemFonts_.push_back({pixelSize, outline, underline, font});
    }
    return font;
}

GlyphTable* FontCache::glyphTable(TTF_Font* font) {
    // `font()` records only fonts that opened, so its null result can be passed here and gives
    // null back.
    const auto found = opened_.find(font);
    if (found == opened_.end()) {
        return nullptr;
    }
    Opened& opened = found->second;
    if (!opened.table) {
        opened.table = std::make_unique<GlyphTable>(font, opened.file, opened.pixelSize);
    }
    return opened.table.get();
}

void FontCache::clear() {
    // The tables borrow the fonts: they go first.
    opened_.clear();
    systemFonts_.clear();
    // Once SDL_ttf has been shut down, closing a font is no longer valid, so the pointers are just
    // dropped. This matters for the shared cache, whose destructor runs at program exit.
    if (!TTF_WasInit()) {
        fonts_.clear();
        return;
    }
    for (auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
    fonts_.clear();
}

} // namespace engine
