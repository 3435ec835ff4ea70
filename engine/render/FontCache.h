#pragma once

#include "engine/render/GlyphTable.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

/// Opened fonts (SDL2_ttf), shared by every label. Main thread only.
///
/// Font names: the game asks for the phone's system font by its file name
/// ("/system/fonts/DroidSans.ttf"); that is the font shipped in the game data, which covers both
/// Latin and Japanese (`kDataFontName`, VL PGothic). A name that is a resource is taken as it is;
/// any other name falls back to the shipped font, so every label shows text. Every font is read
/// whole through `Resources` into memory once, for all its sizes.
class FontCache {
public:
    /// The system font's name as the game writes it.
    static constexpr std::string_view kSystemFontName = "/system/fonts/DroidSans.ttf";
    /// The font of the game data that stands for the system font.
    static constexpr std::string_view kDataFontName = "fonts/VL-PGothic-Regular.ttf";

    static FontCache& shared();

    /// The resource `fontName` stands for (see above).
    static std::string resolve(std::string_view fontName);

    /// The font `fontName` at `pixelSize` (points at design scale; at least 1), drawn with an outline
    /// of `outline` pixels (0: none) and underlined or not. Null, after one line in the game's log, when it
    /// cannot be opened. The cache owns the font; it stays valid until `clear()`.
    TTF_Font* font(std::string_view fontName, int pixelSize, int outline = 0, bool underline = false);

    /// The table that measures lines of `font` (one `font()` gave, with no outline) without
    /// shaping them each time (see `GlyphTable`), made on first use; null for an unknown font.
    GlyphTable* glyphTable(TTF_Font* font);
    /// The bytes `font` (one `font()` gave) was opened from; null for an unknown font.
    FontBytes bytesOf(TTF_Font* font) const;

    /// Closes every font.
    void clear();
    ~FontCache();

private:
    FontCache() = default;
    using Key = std::tuple<std::string, int, int, bool>;
    std::map<Key, TTF_Font*> fonts_;
    // The bytes of each font file read, shared by its sizes and styles.
    std::map<std::string, FontBytes, std::less<>> files_;
    struct Opened {
        FontBytes file;
        int pixelSize = 0;
        std::unique_ptr<GlyphTable> table;
    };
    std::unordered_map<TTF_Font*, Opened> opened_;
    // The system font by size and style, found without resolving its name again: every label's
    // layout asks for its font.
    struct SystemFont {
        int pixelSize;
        int outline;
        bool underline;
        TTF_Font* font;
    };
    std::vector<SystemFont> systemFonts_;
};

} // namespace engine
