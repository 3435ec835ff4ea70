#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace engine {

/// A font file's bytes, read once from the game data and shared by every size and style opened
/// from it: SDL_ttf and the glyph tables read them in place.
using FontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

/// Line sizes of one opened font, worked out from a table of its glyphs' metrics and of the
/// kerning between pairs of them, to the pixel what `TTF_SizeUTF8` gives for the same line.
///
/// SDL_ttf shapes every line it measures with HarfBuzz, which costs microseconds a line even for
/// a score of six digits. Here a line of characters already seen is a sum over a table: each
/// glyph's advance (26.6 fixed point, as HarfBuzz reads it from FreeType with hinting), the
/// kerning of each pair, and the glyph boxes SDL_ttf keeps, combined as SDL_ttf combines them.
/// A line with a character or a pair not yet in the table is shaped once by our own HarfBuzz
/// font (the same file, size and load flags as SDL_ttf's), its glyphs and pairs are learnt, and
/// the sum is checked against `TTF_SizeUTF8`: on any disagreement the table is given up for good
/// and every line goes to SDL_ttf.
///
/// The sum is exact only where shaping is pair kerning and nothing else, so the table is used
/// only for fonts whose layout tables do nothing else by default (no ligatures, contextual forms
/// or mark positioning; kerning only as pair adjustments of the first glyph's advance), and only
/// for characters that shape alone: Latin, kana, CJK ideographs, full-width forms, with a glyph
/// of their own that is not a mark. Any other line is measured by SDL_ttf.
class GlyphTable {
public:
    /// `font` is SDL_ttf's font opened from `file` at `pixelSize` with no outline; borrowed.
    GlyphTable(TTF_Font* font, FontBytes file, int pixelSize);
    ~GlyphTable();
    GlyphTable(const GlyphTable&) = delete;
    GlyphTable& operator=(const GlyphTable&) = delete;

    /// The size of the one-line `line` (UTF-8 without bad bytes or "\n") as `TTF_SizeUTF8`.
    void size(std::string_view line, int& w, int& h);

    /// Lines a font is measured by SDL_ttf alone before its table is made.
    static constexpr int kMeasuresBeforeTable = 16;

    /// False when the font's shaping is more than pair kerning or the table was given up (true
    /// while the font has not been measured often enough to open its table).
    bool usable() const { return usable_; }
    /// Lines measured from the table alone, and lines that needed SDL_ttf.
    long long tableHits() const { return hits_; }
    long long fontMeasures() const { return misses_; }

private:
    struct Glyph {
        std::uint32_t id = 0;
        std::int32_t advance = 0; // 26.6
        std::int16_t left = 0;
        std::int16_t width = 0;
        std::int16_t top = 0;
        std::int16_t rows = 0;
        bool loaded = false;
        bool simple = false;
    };

    void openWhenMeasuredOften();
    bool open(int pixelSize);
    bool checkLayoutTables();
    const Glyph* known(char32_t code) const;
    const Glyph& load(char32_t code);
    bool sumFromTable(std::string_view line, int& w, int& h) const;
    bool learn(std::string_view line);
    void measureWithFont(std::string_view line, int& w, int& h);

    TTF_Font* font_;
    int pixelSize_ = 0;
    bool opened_ = false;
    int measuresBeforeOpening_ = 0;
    FontBytes file_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    bool usable_ = false;
    int ascent_ = 0;
    int height_ = 0;
    Glyph ascii_[128];
    std::unordered_map<char32_t, Glyph> others_;
    // Kerning (26.6) of each pair of glyph ids seen next to each other; a pair not here is unknown.
    // Open addressing over a power-of-two number of slots: a line of twenty characters looks up
    // nineteen pairs. Key 0 marks an empty slot (glyph 0 never takes part in a sum).
    const std::int32_t* findKerning(std::uint64_t pair) const;
    // False when the pair is already there with another kerning.
    bool addKerning(std::uint64_t pair, std::int32_t kerning);
    std::vector<std::uint64_t> pairs_;
    std::vector<std::int32_t> kernings_;
    std::size_t pairCount_ = 0;
    long long hits_ = 0;
    long long misses_ = 0;
};

} // namespace engine
