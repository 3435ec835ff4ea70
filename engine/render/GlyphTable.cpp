// Glyph tables: line sizes and advances learnt from a font's own tables (kerning pairs included).
#include "engine/render/GlyphTable.h"

#include "engine/base/Utf8.h"
#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace engine {

namespace {

// Characters that shape alone in the fonts we accept: no combining marks, no default-ignorable
// characters (soft hyphen, joiners), no fraction slash, nothing of a script with its own shaper.
bool shapesAlone(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) {
        return true;
    }
    if (c >= 0xA0 && c <= 0x24F) {
        return c != 0xAD;
    }
    if (c >= 0x3000 && c <= 0x30FF) {
        return c != 0x3099 && c != 0x309A && c != 0x302A && c != 0x302B && c != 0x302C && c != 0x302D &&
               c != 0x302E && c != 0x302F;
    }
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF9F);
}

std::uint16_t be16(const std::uint8_t* data, unsigned length, unsigned at) {
    return at + 2 <= length ? static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]) : 0;
}

std::uint32_t be32(const std::uint8_t* data, unsigned length, unsigned at) {
    return static_cast<std::uint32_t>(be16(data, length, at)) << 16 | be16(data, length, at + 2);
}

// Whether GPOS lookup `index` only adjusts the advance of the first glyph of a pair: pair
// adjustment (type 2, maybe behind an extension, type 9) with no value for the second glyph, no
// placement, and no skipping of base glyphs.
bool isPairAdvanceLookup(const std::uint8_t* gpos, unsigned length, unsigned index) {
    const unsigned lookupList = be16(gpos, length, 8);
    if (lookupList == 0 || index >= be16(gpos, length, lookupList)) {
        return false;
    }
    const unsigned lookup = lookupList + be16(gpos, length, lookupList + 2 + 2 * index);
    const unsigned type = be16(gpos, length, lookup);
    const unsigned flags = be16(gpos, length, lookup + 2);
    const unsigned subtables = be16(gpos, length, lookup + 4);
    constexpr unsigned kIgnoreBaseGlyphs = 0x2;
    if ((type != 2 && type != 9) || (flags & kIgnoreBaseGlyphs) != 0) {
        return false;
    }
    for (unsigned s = 0; s < subtables; ++s) {
        unsigned table = lookup + be16(gpos, length, lookup + 6 + 2 * s);
        if (type == 9) {
            if (be16(gpos, length, table + 2) != 2) {
                return false;
            }
            table += be32(gpos, length, table + 4);
        }
        constexpr unsigned kXAdvance = 0x0004;
        constexpr unsigned kXAdvanceDevice = 0x0040;
        const unsigned format = be16(gpos, length, table);
        const unsigned first = be16(gpos, length, table + 4);
        const unsigned second = be16(gpos, length, table + 6);
        if ((format != 1 && format != 2) || (first & ~(kXAdvance | kXAdvanceDevice)) != 0 || second != 0) {
            return false;
        }
    }
    return true;
}

bool isOptIn(hb_tag_t tag, bool positioning) {
    // Features HarfBuzz never applies by itself to horizontal Latin or Japanese text.
    static constexpr std::array<const char*, 52> kSubstitutions = {
        "aalt", "afrc", "c2pc", "c2sc", "case", "dlig", "dnom", "expt", "falt", "frac", "fwid",
        "hist", "hkna", "hlig", "hngl", "hojo", "hwid", "ital", "jp04", "jp78", "jp83", "jp90",
        "lnum", "nalt", "nlck", "numr", "onum", "ordn", "ornm", "pcap", "pkna", "pnum", "pwid",
        "qwid", "ruby", "salt", "sinf", "smcp", "smpl", "subs", "sups", "swsh", "titl", "tnum",
        "trad", "twid", "unic", "vert", "vkna", "vrt2", "vrtr", "zero"};
    static constexpr std::array<const char*, 6> kPositionings = {"halt", "palt", "vhal",
                                                                 "vkrn", "vpal", "size"};
    char name[5] = {};
    hb_tag_to_string(tag, name);
    const std::string_view n(name, 4);
    if (!positioning) {
        if ((n.starts_with("ss") || n.starts_with("cv")) && n[2] >= '0' && n[2] <= '9') {
            return true;
        }
        return std::find(kSubstitutions.begin(), kSubstitutions.end(), n) != kSubstitutions.end();
    }
    return std::find(kPositionings.begin(), kPositionings.end(), n) != kPositionings.end();
}

int floorPixels(std::int64_t fixed) {
    return static_cast<int>((fixed - (((fixed % 64) + 64) % 64)) / 64);
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint64_t>(a) << 32 | b;
}

std::size_t slotOf(std::uint64_t pair, std::size_t slots) {
    return static_cast<std::size_t>((pair * 0x9E3779B97F4A7C15ull) >> 40) & (slots - 1);
}

} // namespace

GlyphTable::GlyphTable(TTF_Font* font, FontBytes file, int pixelSize)
    : font_(font), pixelSize_(pixelSize), file_(std::move(file)) {
    usable_ = font_ != nullptr && file_ != nullptr;
}

// Opening our own face and checking its layout tables costs as much as a few hundred lines
// measured by SDL_ttf, so a font gets its table only once it is measured again and again (a
// label whose figures change); the text of a screen that is built once never pays for it.
void GlyphTable::openWhenMeasuredOften() {
    if (opened_ || ++measuresBeforeOpening_ < kMeasuresBeforeTable) {
        return;
    }
    opened_ = true;
    usable_ = open(pixelSize_) && checkLayoutTables();
    if (usable_) {
        ascent_ = TTF_FontAscent(font_);
        height_ = TTF_FontHeight(font_);
        buffer_ = hb_buffer_create();
        usable_ = hb_buffer_allocation_successful(buffer_) != 0;
    }
}

GlyphTable::~GlyphTable() {
    if (buffer_) {
        hb_buffer_destroy(buffer_);
    }
    if (shaper_) {
        hb_font_destroy(shaper_);
    }
    if (face_) {
        FT_Done_Face(face_);
    }
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

// The same face SDL_ttf shapes with: the file at `pixelSize` (72 dpi), hinted as it loads glyphs.
// It reads the font's tables in place in the bytes SDL_ttf reads, shared by every size.
bool GlyphTable::open(int pixelSize) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return false;
    }
    if (FT_New_Memory_Face(library_, file_->data(), static_cast<FT_Long>(file_->size()), 0, &face_) != 0) {
        face_ = nullptr;
        return false;
    }
    if (!FT_IS_SCALABLE(face_) ||
        FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) {
        return false;
    }
    shaper_ = hb_ft_font_create_referenced(face_);
    if (!shaper_) {
        return false;
    }
    hb_ft_font_set_load_flags(shaper_, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
    return true;
}

bool GlyphTable::checkLayoutTables() {
    hb_face_t* face = hb_font_get_face(shaper_);
    // Tables whose shaping is not pair kerning (or that HarfBuzz reads instead of GPOS).
    for (const char* name : {"kern", "morx", "mort", "kerx", "trak", "fvar", "ankr"}) {
        hb_blob_t* blob = hb_face_reference_table(face, hb_tag_from_string(name, 4));
        const unsigned length = hb_blob_get_length(blob);
        hb_blob_destroy(blob);
        if (length != 0) {
            return false;
        }
    }
    const hb_tag_t kern = HB_TAG('k', 'e', 'r', 'n');
    for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        const bool positioning = table == HB_OT_TAG_GPOS;
        hb_blob_t* blob = positioning ? hb_face_reference_table(face, table) : nullptr;
        unsigned length = 0;
        const auto* data =
            blob ? reinterpret_cast<const std::uint8_t*>(hb_blob_get_data(blob, &length)) : nullptr;
        bool ok = true;
        const unsigned count = hb_ot_layout_table_get_feature_tags(face, table, 0, nullptr, nullptr);
        for (unsigned f = 0; f < count && ok; ++f) {
            hb_tag_t tag = 0;
            unsigned one = 1;
            hb_ot_layout_table_get_feature_tags(face, table, f, &one, &tag);
            if (positioning && tag == kern) {
                const unsigned lookups =
                    hb_ot_layout_feature_get_lookups(face, table, f, 0, nullptr, nullptr);
                for (unsigned l = 0; l < lookups && ok; ++l) {
                    unsigned index = 0;
                    unsigned single = 1;
                    hb_ot_layout_feature_get_lookups(face, table, f, l, &single, &index);
                    ok = isPairAdvanceLookup(data, length, index);
                }
            } else {
                ok = isOptIn(tag, positioning);
            }
        }
        if (blob) {
            hb_blob_destroy(blob);
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

const std::int32_t* GlyphTable::findKerning(std::uint64_t pair) const {
    if (pairs_.empty()) {
        return nullptr;
    }
    for (std::size_t at = slotOf(pair, pairs_.size());; at = (at + 1) & (pairs_.size() - 1)) {
        if (pairs_[at] == pair) {
            return &kernings_[at];
        }
        if (pairs_[at] == 0) {
            return nullptr;
        }
    }
}

bool GlyphTable::addKerning(std::uint64_t pair, std::int32_t kerning) {
    if (const std::int32_t* found = findKerning(pair)) {
        return *found == kerning;
    }
    if ((pairCount_ + 1) * 2 > pairs_.size()) {
        // Kept at most half full, so a look-up ends after a slot or two.
        std::vector<std::uint64_t> oldPairs(std::max<std::size_t>(64, pairs_.size() * 2), 0);
        std::vector<std::int32_t> oldKernings(oldPairs.size(), 0);
        oldPairs.swap(pairs_);
        oldKernings.swap(kernings_);
        pairCount_ = 0;
        for (std::size_t i = 0; i < oldPairs.size(); ++i) {
            if (oldPairs[i] != 0) {
                addKerning(oldPairs[i], oldKernings[i]);
            }
        }
    }
    std::size_t at = slotOf(pair, pairs_.size());
    while (pairs_[at] != 0) {
        at = (at + 1) & (pairs_.size() - 1);
    }
    pairs_[at] = pair;
    kernings_[at] = kerning;
    ++pairCount_;
    return true;
}

const GlyphTable::Glyph* GlyphTable::known(char32_t code) const {
    if (code < 128) {
        return ascii_[code].loaded ? &ascii_[code] : nullptr;
    }
    const auto found = others_.find(code);
    return found != others_.end() ? &found->second : nullptr;
}

const GlyphTable::Glyph& GlyphTable::load(char32_t code) {
    Glyph& g = code < 128 ? ascii_[code] : others_[code];
    if (g.loaded) {
        return g;
    }
    g.loaded = true;
    g.id = FT_Get_Char_Index(face_, code);
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    if (!shapesAlone(code) || g.id == 0 ||
        TTF_GlyphMetrics32(font_, static_cast<Uint32>(code), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return g;
    }
    const hb_ot_layout_glyph_class_t kind = hb_ot_layout_get_glyph_class(hb_font_get_face(shaper_), g.id);
    if (kind == HB_OT_LAYOUT_GLYPH_CLASS_MARK || kind == HB_OT_LAYOUT_GLYPH_CLASS_LIGATURE ||
        kind == HB_OT_LAYOUT_GLYPH_CLASS_COMPONENT) {
        return g;
    }
    g.advance = hb_font_get_glyph_h_advance(shaper_, g.id);
    g.left = static_cast<std::int16_t>(minx);
    g.width = static_cast<std::int16_t>(maxx - minx);
    g.top = static_cast<std::int16_t>(maxy);
    g.rows = static_cast<std::int16_t>(maxy - miny);
    g.simple = true;
    return g;
}

// SDL_ttf's sum: each glyph's box placed at the floor of its pen position, the pen moved on by
// the advance and the kerning with the next glyph; the line at least as wide as the pen's travel
// and as tall as the font.
bool GlyphTable::sumFromTable(std::string_view line, int& w, int& h) const {
    std::int64_t pen = 0;
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = height_;
    const Glyph* previous = nullptr;
    for (std::size_t at = 0; at < line.size();) {
        const utf8::Decoded d = utf8::decode(line.substr(at));
        at += std::max<std::size_t>(1, d.length);
        const Glyph* g = known(d.code);
        if (g == nullptr || !g->simple) {
            return false;
        }
        if (previous != nullptr) {
            const std::int32_t* kerning = findKerning(pairKey(previous->id, g->id));
            if (kerning == nullptr) {
                return false;
            }
            pen += previous->advance + *kerning;
        }
        const int x = floorPixels(pen) + g->left;
        const int y = ascent_ - g->top;
        minx = std::min(minx, x);
        maxx = std::max(maxx, x + g->width);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y + g->rows);
        previous = g;
    }
    if (previous != nullptr) {
        pen += previous->advance;
    }
    maxx = std::max(maxx, floorPixels(pen));
    w = maxx - minx;
    h = maxy - miny;
    return true;
}

// Shapes `line` once and keeps its glyphs and the kerning of each pair; false when the line is
// not one the table can sum (a character that does not shape alone, or shaping that did more
// than adjust advances).
bool GlyphTable::learn(std::string_view line) {
    std::vector<std::pair<const Glyph*, unsigned>> glyphs;
    for (std::size_t at = 0; at < line.size();) {
        const utf8::Decoded d = utf8::decode(line.substr(at));
        const Glyph& g = load(d.code);
        if (!g.simple) {
            return false;
        }
        glyphs.emplace_back(&g, static_cast<unsigned>(at));
        at += std::max<std::size_t>(1, d.length);
    }
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf8(buffer_, line.data(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, HB_SCRIPT_UNKNOWN);
    hb_buffer_guess_segment_properties(buffer_);
    const hb_feature_t kerning{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(shaper_, buffer_, &kerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
    if (count != glyphs.size()) {
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        const Glyph& g = *glyphs[i].first;
        if (info[i].codepoint != g.id || info[i].cluster != glyphs[i].second || pos[i].x_offset != 0 ||
            pos[i].y_offset != 0 || pos[i].y_advance != 0) {
            return false;
        }
        if (i + 1 == count) {
            if (pos[i].x_advance != g.advance) {
                return false;
            }
            continue;
        }
        if (!addKerning(pairKey(g.id, glyphs[i + 1].first->id), pos[i].x_advance - g.advance)) {
            // The same pair kerned two ways: the font's kerning depends on more than the pair.
            usable_ = false;
            return false;
        }
    }
    return true;
}

void GlyphTable::measureWithFont(std::string_view line, int& w, int& h) {
    ++misses_;
    w = 0;
    h = 0;
    const std::string text(line);
    TTF_SizeUTF8(font_, text.c_str(), &w, &h);
}

void GlyphTable::size(std::string_view line, int& w, int& h) {
    openWhenMeasuredOften();
    if (!opened_ || !usable_) {
        measureWithFont(line, w, h);
        return;
    }
    if (sumFromTable(line, w, h)) {
        ++hits_;
        return;
    }
    // A line the table does not know yet is measured by SDL_ttf either way; once learnt, the
    // table's own sum must agree with it.
    const bool learnt = learn(line);
    measureWithFont(line, w, h);
    if (!learnt) {
        return;
    }
    int sumW = 0;
    int sumH = 0;
    if (!sumFromTable(line, sumW, sumH) || sumW != w || sumH != h) {
        Log::write(Log::Level::Warning, "font: glyph table measured \"" + std::string(line) + "\" as " +
                                            std::to_string(sumW) + "x" + std::to_string(sumH) +
                                            ", SDL_ttf as " + std::to_string(w) + "x" + std::to_string(h) +
                                            "; table given up");
        usable_ = false;
    }
}

} // namespace engine
