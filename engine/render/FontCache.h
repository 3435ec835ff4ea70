#pragma once

#include "engine/render/GlyphTable.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

/// A size and style of a font, as `FontCache::font` takes them.
struct FontStyle {
    int pixelSize = 1;
    int outline = 0;
    bool underline = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

/// Opened fonts (SDL2_ttf), shared by every label. Main thread only (the workers of `prefetch`
/// are its own).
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

    /// Starts opening `fontName` at each of `styles` on a worker thread, for a screen about to be
    /// built that will ask for them: the file is read and each font opened there, beside the main
    /// thread's work. `font()` then takes a font opened there, waiting only while the worker still
    /// reads the file or is opening that very one; one the worker has not come to yet it opens
    /// itself. Styles already
    /// open or started are skipped. A file the resources do not hold is left for `font()` to
    /// report; a font that cannot be opened is reported when `font()` asks for it, as without a
    /// prefetch. A style never asked for only costs the worker's time.
    void prefetch(std::string_view fontName, std::span<const FontStyle> styles);
    /// Waits until every worker `prefetch` started is done (what they opened stays to be taken).
    void finishPrefetches();
    /// Fonts `font()` took from a prefetch since the last `clear()`.
    int prefetchedTaken() const { return prefetchedTaken_; }
    /// The styles `fontName` is open at now, by size, outline, then underline.
    std::vector<FontStyle> openStyles(std::string_view fontName) const;

    /// Closes every font, after stopping any prefetch (waiting for the font it is opening).
    void clear();
    ~FontCache();

private:
    FontCache() = default;
    struct Prefetch;
    struct Worker {
        std::shared_ptr<Prefetch> job;
        std::thread thread;
    };
    // The font of `file` at `style` a prefetch opened, waiting while it is being opened; its
    // bytes in `bytes`. Null when the caller is to open it itself (from `bytes` when a prefetch
    // read the file) or, with `failed` set, when the fault is reported already.
    TTF_Font* fromPrefetch(const std::string& file, const FontStyle& style, FontBytes& bytes, bool& failed);
    std::vector<Worker> workers_;
    int prefetchedTaken_ = 0;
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
        FontStyle style;
        TTF_Font* font;
    };
    std::vector<SystemFont> systemFonts_;
};

} // namespace engine
