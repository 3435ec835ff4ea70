// The sprite frame cache: sheets read from property lists and their frames kept by name.
#include "engine/render/SpriteFrameCache.h"

#include "engine/io/DataFaults.h"
#include "engine/io/Plist.h"
#include "engine/io/Resources.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

namespace {

class SheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The atlas picture is named relative to the sheet's own folder, and must lie inside the game's
// data (inside the sheet's folder for a sheet named by an absolute path).
std::string atlasNameFor(std::string_view sheet, const std::string& file) {
    const std::string folder = std::filesystem::path(std::string(sheet)).parent_path().generic_string();
    const std::string root = std::filesystem::path(folder).is_absolute() ? folder : std::string();
    std::optional<std::string> name = Resources::confinedName(root, folder, file);
    if (!name) {
        throw SheetError("atlas path " + file + " lies outside the game's data");
    }
    return *name;
}

// The resource name of the sheet's atlas picture, from its metadata.
std::string atlasOf(std::string_view sheetName, const Plist& root) {
    const Plist* meta = root.find("metadata");
    std::string atlasFile = meta ? meta->getString("textureFileName") : std::string();
    if (atlasFile.empty()) {
        throw SheetError("no metadata \"textureFileName\"");
    }
    return atlasNameFor(sheetName, atlasFile);
}

std::vector<std::pair<std::string, Ref<SpriteFrame>>> readSheet(std::string_view sheetName) {
    Plist root = Plist::load(sheetName);
    const Plist* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        throw SheetError("no \"frames\" dict");
    }
    std::string atlasName = atlasOf(sheetName, root);
    Texture* atlas = TextureCache::shared().addImage(atlasName);
    if (!atlas) {
        throw SheetError("atlas picture " + atlasName + " cannot be loaded");
    }
    Ref<Texture> shared(atlas);

    std::vector<std::pair<std::string, Ref<SpriteFrame>>> out;
    for (const auto& [name, entry] : frames->entries()) {
        std::vector<double> r = Plist::numbersIn(entry.getString("frame"));
        // Written so that NaN, which fails every comparison, fails them too.
        if (r.size() != 4 || !std::isfinite(r[0]) || !std::isfinite(r[1]) || !(r[2] > 0.0) || !(r[3] > 0.0)) {
            throw SheetError("frame " + name + " has no rectangle \"{{x,y},{w,h}}\"");
        }
        if (!(r[0] >= 0.0 && r[1] >= 0.0 && r[0] + r[2] <= atlas->width() &&
              r[1] + r[3] <= atlas->height())) {
            throw SheetError("frame " + name + " lies outside the atlas");
        }
        Rect rect(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                  static_cast<float>(r[3]));
        out.emplace_back(name, SpriteFrame::create(shared, rect, rect.size));
    }
    return out;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistName) {
    if (sheets_.count(plistName) != 0) {
        return true;
    }
    std::vector<std::pair<std::string, Ref<SpriteFrame>>> frames;
    try {
        frames = readSheet(plistName);
    } catch (const PlistError& e) {
        DataFaults::report(plistName, std::string("sprite sheet: ") + e.what());
        return false;
    } catch (const SheetError& e) {
        DataFaults::report(plistName, "sprite sheet " + std::string(plistName) + ": " + e.what());
        return false;
    }
    for (auto& [name, frame] : frames) {
        frames_[name] = Entry{std::move(frame), std::string(plistName)};
    }
    sheets_.emplace(plistName);
    return true;
}

void SpriteFrameCache::prefetchAtlases(std::initializer_list<std::string_view> plistNames) {
    for (std::string_view sheet : plistNames) {
        if (sheets_.count(sheet) != 0) {
            continue;
        }
        try {
            PicturePrefetch::shared().start({atlasOf(sheet, Plist::load(sheet))});
        } catch (const PlistError&) {
            // Reported when the sheet is added.
        } catch (const SheetError&) {
            // Reported when the sheet is added.
        }
    }
}

void SpriteFrameCache::addSpriteFrame(Ref<SpriteFrame> frame, std::string name) {
    frames_[std::move(name)] = Entry{std::move(frame), std::string()};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plistName) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        it = it->second.sheet == plistName ? frames_.erase(it) : std::next(it);
    }
    auto sheet = sheets_.find(plistName);
    if (sheet != sheets_.end()) {
        sheets_.erase(sheet);
    }
}

} // namespace engine
