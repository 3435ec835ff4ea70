// The fuzz targets: each reader of untrusted input run over raw bytes.
#include "fuzz/FuzzTargets.h"

#include "desktop/CommandLine.h"
#include "desktop/Recording.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/OggVorbis.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Plist.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/Tmx.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"
#include "fuzz/OversizedInputs.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <ogg/ogg.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

fs::path& scratch() {
    static fs::path dir;
    return dir;
}

std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input as a file of the scratch data folder, for readers that take a resource name.
void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(scratch() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The faults of one input say nothing about the next; without this the list would fill up.
void forgetFaults() {
    engine::DataFaults::clear();
}

void runText(const std::uint8_t* data, std::size_t size) {
    writeFile("Localized_en", data, size);
    LocalizedStringReset();
    for (const char* key : {"SCORE", "language", "", "\"", "OK"}) {
        const char* value = LocalizedString(key, "");
        (void)std::string(value);
    }
    LocalizedStringReset();
    forgetFaults();
}

void runPlist(const std::uint8_t* data, std::size_t size) {
    try {
        engine::Plist root = engine::Plist::parse(text(data, size), "fuzz.plist");
        // Walk it the way the sheet and particle readers do.
        for (const auto& [key, value] : root.entries()) {
            (void)value.asInt();
            (void)value.asReal();
            (void)engine::Plist::numbersIn(value.asString());
            for (const auto& [innerKey, inner] : value.entries()) {
                (void)engine::Plist::numbersIn(inner.getString("frame"));
            }
        }
        for (const engine::Plist& item : root.items()) {
            (void)item.asString();
        }
    } catch (const engine::PlistError&) {
    }
}

void runSheet(const std::uint8_t* data, std::size_t size) {
    writeFile("sheet.plist", data, size);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    if (cache.addSpriteFramesWithFile("sheet.plist")) {
        // Each frame the sheet gave makes a sprite, as the screens make them.
        engine::Plist root = engine::Plist::load("sheet.plist");
        if (const engine::Plist* frames = root.find("frames")) {
            for (const auto& [name, frame] : frames->entries()) {
                (void)engine::Sprite::createWithSpriteFrameName(name);
            }
        }
    }
    cache.removeSpriteFrames();
    forgetFaults();
}

// Any bytes starting with a PNG's signature go to the decoder as they are. Anything else is made
// into a PNG: the first eight bytes choose its header (sizes up to 65,536 a side, every depth and
// colour type, interlacing, a linear gamma, a palette and transparency), the rest are its rows,
// compressed, every checksum right. A fuzzer changing a real file's bytes mostly breaks a checksum
// or the compression, which libpng refuses before anything of ours is reached; made this way, its
// inputs reach our own checks of the header and every way of decoding.
void runPicture(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size >= 8 && data[0] != 0x89) {
        static const std::uint8_t kColourTypes[] = {0, 2, 3, 4, 6};
        static const std::uint8_t kDepths[] = {1, 2, 4, 8, 16};
        oversized::PngFields fields;
        fields.width = 1 + (std::uint32_t{data[0]} << 8 | data[1]);
        fields.height = 1 + (std::uint32_t{data[2]} << 8 | data[3]);
        fields.colourType = kColourTypes[data[4] % 5];
        fields.depth = kDepths[data[5] % 5];
        fields.interlace = data[6] & 1;
        fields.gamma = (data[6] & 2) != 0 ? 100000 : 0;
        fields.paletteEntries = fields.colourType == 3 ? 1 + data[7] % 256 : 0;
        fields.transparent = (data[6] & 4) != 0 ? 1 + data[7] % 6 : 0;
        bytes = oversized::png(fields, std::vector<std::uint8_t>(data + 8, data + size));
    }
    engine::Ref<engine::Texture> picture = engine::Texture::decode(std::move(bytes), "fuzz.png");
    if (picture) {
        // Read as the renderer reads it, released and decoded again from its bytes.
        (void)picture->isOpaque();
        picture->releasePixels();
        (void)picture->pixelAt(picture->width() - 1, picture->height() - 1);
    }
    forgetFaults();
}

void runParticles(const std::uint8_t* data, std::size_t size) {
    writeFile("fx.plist", data, size);
    engine::Ref<engine::ParticleSystem> fx = engine::ParticleSystem::create("fx.plist");
    if (fx) {
        engine::DrawList list;
        for (int frame = 0; frame < 8; ++frame) {
            fx->update(1.0f / 60.0f);
            fx->visit(list, engine::Affine::identity(), 1.0f);
            list.clear();
        }
    }
    forgetFaults();
}

// A map that was read is made into nodes and drawn over a large area, and its cells are read and
// changed, as the action stage does.
void drawMap(engine::Tmx map) {
    engine::Ref<engine::TileMap> node = engine::TileMap::create(std::move(map));
    engine::DrawList list;
    for (const engine::Ref<engine::Node>& child : node->children()) {
        auto* layer = dynamic_cast<engine::TileLayer*>(child.get());
        if (layer == nullptr) {
            continue;
        }
        layer->drawTiles(list, engine::Affine::identity(), 1.0f, engine::Rect(-64, -64, 4096, 4096));
        const std::uint32_t gid = layer->getTileGIDAt(0, 0);
        (void)node->propertiesForGID(gid);
        layer->setTileGID(0, 1, 1);
        list.clear();
    }
}

void runTmx(const std::uint8_t* data, std::size_t size) {
    try {
        drawMap(engine::Tmx::parse(text(data, size), "map.tmx"));
    } catch (const engine::TmxError&) {
    }
    forgetFaults();
}

void runTsx(const std::uint8_t* data, std::size_t size) {
    writeFile("set.tsx", data, size);
    static const char* const kMap =
        R"(<map orientation="orthogonal" width="4" height="2" tilewidth="16" tileheight="16">)"
        R"(<tileset firstgid="1" source="set.tsx"/><layer name="g" width="4" height="2">)"
        R"(<data encoding="csv">1,2,3,4,0,2147483648,1073741825,6</data></layer></map>)";
    try {
        drawMap(engine::Tmx::parse(kMap, "map.tmx"));
    } catch (const engine::TmxError&) {
    }
    forgetFaults();
}

// The sound reader. Ogg pages carry checksums, so nearly every change the fuzzer makes would only
// make the decoder skip a page: each whole page's checksum is made good first, and the changed
// bytes reach the decoder and our own checks of what it says.
void runSound(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    for (std::size_t at = 0; at + 27 <= bytes.size();) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const std::size_t headerBytes = 27 + std::size_t{bytes[at + 26]};
        if (at + headerBytes > bytes.size()) {
            break;
        }
        std::size_t bodyBytes = 0;
        for (std::size_t i = at + 27; i < at + headerBytes; ++i) {
            bodyBytes += bytes[i];
        }
        if (at + headerBytes + bodyBytes > bytes.size()) {
            break;
        }
        ogg_page page{bytes.data() + at, static_cast<long>(headerBytes), bytes.data() + at + headerBytes,
                      static_cast<long>(bodyBytes)};
        ogg_page_checksum_set(&page);
        at += headerBytes + bodyBytes;
    }
    const engine::OggDecoding decoded = engine::decodeOggVorbis(bytes);
    if (decoded.pcm) {
        (void)decoded.pcm->samples.size();
    }
}

// First byte: the kind of value; the rest: the value's text, as the host hands it over.
void runRemote(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    const int kind = data[0] % 4;
    const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    Helper::processRemoteConfig(kind, value.c_str());
    (void)Helper::getNewAppId();
    (void)Helper::getNewAppName();
    (void)Helper::shouldCheckNewAppAtWeb();
    (void)Helper::shouldCheckNewAppAtStore();
}

// Arguments separated by NUL or newline bytes.
void runCommandLine(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            args.emplace_back();
        } else {
            args.back() += c;
        }
    }
    CommandLine::Result result = CommandLine::parse(args);
    (void)result;
}

// A recording someone sent, read as --replay reads it, its options then merged with the user's.
void runRecording(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<Recording> recording = Recording::parse(text(data, size), "fuzz.txt", error);
    if (recording) {
        CommandLine::Result options = CommandLine::parseReplay(recording->args, {"--replay", "fuzz.txt"});
        (void)options;
    }
}

// The pictures the game's sheets and maps name, made in memory at their real sizes (and a big
// one under the names a hand-made file may use), so frames and tiles are really cut from them.
void addPictures() {
    const struct {
        const char* name;
        int w;
        int h;
    } pictures[] = {{"tiles.png", 1012, 422},       {"tileset_with_padding.png", 144, 144},
                    {"chara_running.png", 264, 64}, {"chara_running_red.png", 264, 64},
                    {"particle_spark.png", 32, 32}, {"atlas.png", 512, 512}};
    for (const auto& p : pictures) {
        engine::TextureCache::shared().add(
            p.name, engine::Texture::create(
                        p.w, p.h, std::vector<std::uint8_t>(static_cast<std::size_t>(p.w * p.h * 4), 200)));
    }
}

} // namespace

const std::vector<NamedTarget>& targets() {
    static const std::vector<NamedTarget> all{
        {"text", runText}, {"plist", runPlist}, {"sheet", runSheet},   {"particles", runParticles},
        {"tmx", runTmx},   {"tsx", runTsx},     {"remote", runRemote}, {"cmdline", runCommandLine},
        {"picture", runPicture},
        {"sound", runSound},
        {"recording", runRecording},
    };
    return all;
}

Target find(std::string_view name) {
    for (const NamedTarget& t : targets()) {
        if (name == t.name) {
            return t.run;
        }
    }
    return nullptr;
}

void setUp() {
    if (!scratch().empty()) {
        return;
    }
    scratch() = fs::temp_directory_path() / ("coincascade-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(scratch());
    engine::Resources::clearSearchPaths();
    engine::Resources::addSearchPath(scratch().string());
    engine::Device::setLanguage("en");
    engine::View::shared().setFrameSize({640.0f, 1136.0f});
    engine::View::shared().setDesignResolution(640.0f, 1136.0f);
    engine::AudioEngine::setShared(std::make_unique<engine::RecordingAudio>());
    engine::SettingsStore::openShared(":memory:");
    addPictures();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch(), ignored);
    });
}

} // namespace fuzz
