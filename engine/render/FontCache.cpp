// The font cache: font names resolved to data files, fonts opened once per size, their bytes
// shared; the fonts a screen will ask for opened ahead on workers.
#include "engine/render/FontCache.h"

#include "engine/core/Log.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

namespace {

// SDL_ttf opens every face from its one FreeType library, which two threads may share only while
// making and closing faces take turns; a face once made is used by one thread at a time.
std::mutex& faceLock() {
    static std::mutex lock;
    return lock;
}

std::string noFontFault(const std::string& file) {
    return "font: no font named " + file + " in the game data";
}

FontStyle normalised(FontStyle style) {
    style.pixelSize = style.pixelSize < 1 ? 1 : style.pixelSize;
    style.outline = style.outline < 0 ? 0 : style.outline;
    return style;
}

// The font of `file` (read as `bytes`, which must outlive it) at `style`, or null with `fault`
// saying why. Any thread.
TTF_Font* openFace(const std::string& file, const FontBytes& bytes, const FontStyle& style, std::string& fault) {
    std::lock_guard<std::mutex> hold(faceLock());
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* font = stream != nullptr ? TTF_OpenFontRW(stream, 1, style.pixelSize) : nullptr;
    if (!font) {
        fault = "font: cannot open " + file + ": " + TTF_GetError();
        return nullptr;
    }
    // Each style gets its own opened font: changing the outline or style of an open font throws
    // away its glyph cache, which would make alternating labels slow.
    TTF_SetFontOutline(font, style.outline);
    TTF_SetFontStyle(font, style.underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
    return font;
}

void closeFace(TTF_Font* font) {
    std::lock_guard<std::mutex> hold(faceLock());
    TTF_CloseFont(font);
}

} // namespace

// One file's fonts opened on a worker. The worker and the main thread share it under `lock`:
// each style is opened by whichever comes to it first, and taken by the main thread once opened.
struct FontCache::Prefetch {
    enum class State { Waiting, Opening, Opened, Claimed };
    struct Item {
        FontStyle style;
        State state = State::Waiting;
        TTF_Font* font = nullptr;
        std::string fault;
    };

    std::string file;
    std::string where;
    std::mutex lock;
    std::condition_variable changed;
    bool stop = false;
    // The bytes are read, or could not be (null).
    bool read = false;
    FontBytes bytes;
    // Fixed once the worker starts; only the states change.
    std::vector<Item> items;

    void run();
};

void FontCache::Prefetch::run() {
    FontBytes fileBytes;
    {
        std::lock_guard<std::mutex> hold(lock);
        fileBytes = bytes;
    }
    if (!fileBytes) {
        std::optional<std::vector<std::uint8_t>> data = Resources::readLocated(where);
        if (data) {
            fileBytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*data));
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            bytes = fileBytes;
            read = true;
        }
        changed.notify_all();
    }
    for (std::size_t i = 0; fileBytes != nullptr; ++i) {
        FontStyle style;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (stop || i >= items.size()) {
                break;
            }
            if (items[i].state != State::Waiting) {
                continue;
            }
            items[i].state = State::Opening;
            style = items[i].style;
        }
        std::string fault;
        TTF_Font* font = openFace(file, fileBytes, style, fault);
        {
            std::lock_guard<std::mutex> hold(lock);
            items[i].font = font;
            items[i].fault = std::move(fault);
            items[i].state = State::Opened;
        }
        changed.notify_all();
    }
    // SDL keeps an error message per thread (a font that cannot be opened sets one); a thread SDL
    // did not start must free it itself.
    SDL_TLSCleanup();
}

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
    const FontStyle style = normalised({pixelSize, outline, underline});
    const bool system = fontName.empty() || fontName == kSystemFontName;
    if (system) {
        for (const SystemFont& s : systemFonts_) {
            if (s.style == style) {
                return s.font;
            }
        }
    }
    std::string file = resolve(fontName);
    auto it = fonts_.find(Key{file, style.pixelSize, style.outline, style.underline});
    if (it != fonts_.end()) {
        if (system) {
            systemFonts_.push_back({style, it->second});
        }
        return it->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::write(Log::Level::Error, std::string("font: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    bool failed = false;
    FontBytes data;
    TTF_Font* font = fromPrefetch(file, style, data, failed);
    if (font) {
        ++prefetchedTaken_;
    } else if (failed) {
        return nullptr;
    } else {
        if (!data) {
            auto bytes = files_.find(file);
            if (bytes != files_.end()) {
                data = bytes->second;
            } else if (std::optional<std::vector<std::uint8_t>> read = Resources::readBytes(file)) {
                data = std::make_shared<const std::vector<std::uint8_t>>(std::move(*read));
            } else {
                DataFaults::report(file, noFontFault(file));
                return nullptr;
            }
        }
        std::string fault;
        font = openFace(file, data, style, fault);
        if (!font) {
            DataFaults::report(file, fault);
            return nullptr;
        }
    }
    files_.emplace(file, data);
    opened_[font] = Opened{data, style.pixelSize, nullptr};
    fonts_.emplace(Key{std::move(file), style.pixelSize, style.outline, style.underline}, font);
    if (system) {
        systemFonts_.push_back({style, font});
    }
    return font;
}

TTF_Font* FontCache::fromPrefetch(const std::string& file, const FontStyle& style, FontBytes& bytes,
                                  bool& failed) {
    bool fileRead = false;
    for (Worker& worker : workers_) {
        Prefetch& job = *worker.job;
        if (job.file != file) {
            continue;
        }
        std::unique_lock<std::mutex> hold(job.lock);
        job.changed.wait(hold, [&job] { return job.read; });
        if (!fileRead) {
            // The first prefetch of the file read the bytes every font of it is opened from here.
            fileRead = true;
            bytes = job.bytes;
            if (!bytes) {
                hold.unlock();
                DataFaults::report(file, noFontFault(file));
                failed = true;
                return nullptr;
            }
        }
        for (Prefetch::Item& item : job.items) {
            if (item.style != style) {
                continue;
            }
            if (item.state == Prefetch::State::Waiting) {
                // The worker has not come to it: opening it here is sooner than waiting.
                item.state = Prefetch::State::Claimed;
                return nullptr;
            }
            job.changed.wait(hold, [&item] { return item.state != Prefetch::State::Opening; });
            if (item.state == Prefetch::State::Claimed) {
                return nullptr;
            }
            item.state = Prefetch::State::Claimed;
            TTF_Font* font = item.font;
            item.font = nullptr;
            if (!font) {
                const std::string fault = std::move(item.fault);
                hold.unlock();
                DataFaults::report(file, fault);
                failed = true;
                return nullptr;
            }
            bytes = job.bytes;
            return font;
        }
    }
    return nullptr;
}

void FontCache::prefetch(std::string_view fontName, std::span<const FontStyle> styles) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        // Left for `font()` to report.
        return;
    }
    auto job = std::make_shared<Prefetch>();
    job->file = resolve(fontName);
    for (FontStyle style : styles) {
        style = normalised(style);
        bool known = fonts_.count(Key{job->file, style.pixelSize, style.outline, style.underline}) != 0;
        for (const Worker& worker : workers_) {
            for (const Prefetch::Item& item : worker.job->items) {
                known = known || (worker.job->file == job->file && item.style == style);
            }
        }
        for (const Prefetch::Item& item : job->items) {
            known = known || item.style == style;
        }
        if (!known) {
            job->items.push_back({style});
        }
    }
    if (job->items.empty()) {
        return;
    }
    const auto bytes = files_.find(job->file);
    if (bytes != files_.end()) {
        job->bytes = bytes->second;
        job->read = true;
    } else {
        // Found here, on the main thread, so that the names a screen reads are logged in its order.
        job->where = Resources::locate(job->file);
        if (job->where.empty()) {
            return;
        }
    }
    std::thread thread([job] { job->run(); });
    workers_.push_back({std::move(job), std::move(thread)});
}

void FontCache::finishPrefetches() {
    for (Worker& worker : workers_) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
}

std::vector<FontStyle> FontCache::openStyles(std::string_view fontName) const {
    const std::string file = resolve(fontName);
    std::vector<FontStyle> styles;
    for (const auto& [key, font] : fonts_) {
        if (std::get<0>(key) == file) {
            styles.push_back({std::get<1>(key), std::get<2>(key), std::get<3>(key)});
        }
    }
    return styles;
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

FontBytes FontCache::bytesOf(TTF_Font* font) const {
    const auto found = opened_.find(font);
    return found != opened_.end() ? found->second.file : nullptr;
}

void FontCache::clear() {
    for (Worker& worker : workers_) {
        std::lock_guard<std::mutex> hold(worker.job->lock);
        worker.job->stop = true;
    }
    finishPrefetches();
    for (Worker& worker : workers_) {
        for (Prefetch::Item& item : worker.job->items) {
            if (item.font) {
                closeFace(item.font);
            }
        }
    }
    workers_.clear();
    prefetchedTaken_ = 0;
    // The tables borrow the fonts: they go first.
    opened_.clear();
    systemFonts_.clear();
    if (TTF_WasInit()) {
        for (auto& [key, font] : fonts_) {
            closeFace(font);
        }
    }
    fonts_.clear();
    // Only once every font read from them is closed.
    files_.clear();
}

} // namespace engine
