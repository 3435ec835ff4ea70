// The font cache: font names resolved to data files, fonts opened once per size, their bytes shared.
#include "engine/render/FontCache.h"

#include "engine/core/Log.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"

#include <string>

namespace engine {

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    clear();
}

std::string FontCache::resolve(std::string_view fontName) {
    if (!fontName.empty() && fontName != kSystemFontName && Resources::exists(fontName)) {
        return std::string(fontName);
    }
    return std::string(kDataFontName);
}

TTF_Font* FontCache::font(std::string_view fontName, int pixelSize, int outline, bool underline) {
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
    Key key{file, pixelSize, outline, underline};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        if (system) {
            systemFonts_.push_back({pixelSize, outline, underline, it->second});
        }
        return it->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::write(Log::Level::Error, std::string("font: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    auto bytes = files_.find(file);
    if (bytes == files_.end()) {
        std::optional<std::vector<std::uint8_t>> read = Resources::readBytes(file);
        if (!read) {
            DataFaults::report(file, "font: no font named " + file + " in the game data");
            return nullptr;
        }
        bytes = files_.emplace(file, std::make_shared<const std::vector<std::uint8_t>>(std::move(*read))).first;
    }
    const FontBytes& data = bytes->second;
    SDL_RWops* stream = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    TTF_Font* font = stream != nullptr ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (!font) {
        DataFaults::report(file, "font: cannot open " + file + ": " + TTF_GetError());
        return nullptr;
    }
    // Each style gets its own opened font: changing the outline or style of an open font throws
    // away its glyph cache, which would make alternating labels slow.
    TTF_SetFontOutline(font, outline);
    TTF_SetFontStyle(font, underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
    opened_[font] = Opened{data, pixelSize, nullptr};
    fonts_.emplace(std::move(key), font);
    if (system) {
        systemFonts_.push_back({pixelSize, outline, underline, font});
    }
    return font;
}

GlyphTable* FontCache::glyphTable(TTF_Font* font) {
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

FontBytes FontCache::bytesOf(TTF_Font* font) const {
    const auto found = opened_.find(font);
    return found != opened_.end() ? found->second.file : nullptr;
}

void FontCache::clear() {
    // The tables borrow the fonts: they go first.
    opened_.clear();
    systemFonts_.clear();
    if (TTF_WasInit()) {
        for (auto& [key, font] : fonts_) {
            TTF_CloseFont(font);
        }
    }
    fonts_.clear();
    // Only once every font read from them is closed.
    files_.clear();
}

} // namespace engine
