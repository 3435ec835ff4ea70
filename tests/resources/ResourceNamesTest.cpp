// The game's resource names: every pattern's range, every file or frame loads, every text key defined.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Device.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The names the game asks for come from three places: literals in the game's sources (some of
// them printf patterns such as "bomb%d.png"), the tables behind Helper (items, catalogue, sounds),
// and the text keys. This test gathers all of them and checks each against resources/.
namespace {

const fs::path kRoot = SOURCE_ROOT;
const char* const kSheets[] = {"tiles.plist", "tileset_with_padding.plist", "chara_running.plist",
                               "chara_running_red.plist"};

// Every printf pattern the code uses, with the numbers it fills in. A new pattern must be added
// here, which keeps the ranges honest: the test fails on a pattern it does not know.
const std::map<std::string, std::vector<std::vector<int>>> kPatterns = {
    {"tile0%d_%d.png", {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3}}},
    {"tile0%d_0.png", {{0, 1, 2, 3, 4, 5, 6, 7}}},
    {"tile0%d.png", {{1, 2, 3, 4, 5, 6, 7}}},
    {"bomb%d.png", {{0, 1, 2, 3}}},
    {"bomb_red%d.png", {{0, 1, 2, 3}}},
    {"lightning%d.png", {{0, 1}}},
    {"lightning_red%d.png", {{0, 1}}},
    {"chara_running_%d.png", {{0, 1, 2, 3, 4, 5}}},
    {"chara_running_red_%d.png", {{0, 1, 2, 3, 4, 5}}},
    {"how_to_play_%d.png", {{0, 1, 2}}},
    {"ogg/delete%d.ogg", {{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                           15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}}},
    {"stage_%d.tmx", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}},
    {"stage%d.png", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}},
};

std::vector<fs::path> gameSources() {
    std::vector<fs::path> files;
    for (const char* dir : {"app", "services", "screens", "puzzle", "action", "desktop"}) {
        if (!fs::exists(kRoot / dir)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
            auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void expand(const std::string& pattern, const std::vector<std::vector<int>>& ranges, std::size_t at,
            std::set<std::string>& out) {
    std::size_t pos = pattern.find("%d");
    if (pos == std::string::npos) {
        out.insert(pattern);
        return;
    }
    for (int n : ranges.at(at)) {
        expand(pattern.substr(0, pos) + std::to_string(n) + pattern.substr(pos + 2), ranges, at + 1, out);
    }
}

struct Gathered {
    std::set<std::string> names; // files or sheet frames
    std::set<std::string> keys;  // text keys
    std::vector<std::string> unknownPatterns;
};

Gathered scanSources() {
    Gathered g;
    const std::regex literal(R"re("([A-Za-z0-9_%/.]+\.(png|plist|ogg|tmx|tsx))")re");
    const std::regex textKey(R"re(LocalizedString\(\s*"([^"]+)")re");
    for (const fs::path& file : gameSources()) {
        const std::string text = readFile(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator();
             ++it) {
            std::string name = (*it)[1];
            // Pieces such as "_0.png" or ".png" are glued to a prefix; the tables below give the whole names.
            if (name.front() == '_' || name.front() == '.') {
                continue;
            }
            if (name.find('%') == std::string::npos) {
                g.names.insert(name);
            } else if (auto p = kPatterns.find(name); p != kPatterns.end()) {
                expand(name, p->second, 0, g.names);
            } else {
                g.unknownPatterns.push_back(name + " in " + file.string());
            }
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), textKey); it != std::sregex_iterator();
             ++it) {
            g.keys.insert((*it)[1]);
        }
    }
    return g;
}

// Names reached through Helper's tables rather than written as literals.
void addTableNames(Gathered& g) {
    for (int i = 0; i < Helper::getItemInfoNum(); ++i) {
        ItemInfo info = Helper::getItemInfo(i);
        if (info.animated) {
            for (int f = info.firstFrame; f <= info.lastFrame; ++f) {
                g.names.insert(info.image + std::to_string(f) + info.imageSuffix);
            }
        } else {
            g.names.insert(info.image);
        }
    }
    // The catalogue of every platform: other platforms show two more apps.
    for (const char* platform : {"android", "ios"}) {
        engine::Device::setPlatform(platform);
        for (const auto& entry : Helper::getIconInfos()) {
            g.names.insert(entry.at(0));
        }
    }
    engine::Device::setPlatform({});

    // Every sound operation, played into a recorder.
    auto recorder = std::make_unique<engine::RecordingAudio>();
    engine::RecordingAudio* audio = recorder.get();
    engine::AudioEngine::setShared(std::move(recorder));
    Helper::preloadEffects();
    for (void (*play)() : {&Helper::playMenuBGM, &Helper::playPuzzleBGM, &Helper::playActionBGM}) {
        Helper::stopBGM();
        play();
    }
    for (void (*play)() :
         {&Helper::playJump1, &Helper::playGravity, &Helper::playCoinP, &Helper::playStar, &Helper::playDead,
          &Helper::playCountdown, &Helper::playLastcountdown, &Helper::playCountdownend, &Helper::playButton,
          &Helper::playSelect, &Helper::playRunner, &Helper::playBomb, &Helper::playThunder}) {
        play();
    }
    for (int n = 1; n <= 28; ++n) {
        Helper::playDelete(n);
    }
    for (const auto& call : audio->calls()) {
        if (!call.file.empty()) {
            g.names.insert(call.file);
        }
    }
    engine::AudioEngine::end();
}

// Text keys the code builds from tables and the list the text files were written from.
void addListedKeys(Gathered& g) {
    for (const fs::path& list : {kRoot / "tools/texts/keys.txt", kRoot / "services/catalogue_names.txt"}) {
        std::ifstream in(list);
        ASSERT_TRUE(in) << list;
        std::string line;
        while (std::getline(in, line)) {
            std::string key = line.substr(0, line.find('\t'));
            if (!key.empty() && key[0] != '#') {
                g.keys.insert(key);
            }
        }
    }
}

class ResourceNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::clearSearchPaths();
        engine::Resources::addSearchPath((kRoot / "resources").string());
        gathered_ = scanSources();
        addTableNames(gathered_);
        addListedKeys(gathered_);
    }
    void TearDown() override {
        engine::Resources::clearSearchPaths();
        engine::Device::setLanguage("en");
        LocalizedStringReset();
    }
    Gathered gathered_;
};

TEST_F(ResourceNamesTest, EveryPatternHasItsRange) {
    EXPECT_TRUE(gathered_.unknownPatterns.empty()) << "add the numbers of these patterns to kPatterns: "
                                                   << ::testing::PrintToString(gathered_.unknownPatterns);
    // The scan really found the game's names (a broken pattern would find nothing and pass).
    EXPECT_TRUE(gathered_.names.count("tile01_0.png"));
    EXPECT_TRUE(gathered_.names.count("ogg/delete28.ogg"));
    EXPECT_TRUE(gathered_.keys.count("SCORE"));
}

TEST_F(ResourceNamesTest, EveryFileOrFrameExistsAndLoads) {
    for (const char* sheet : kSheets) {
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();

    std::vector<std::string> missing;
    for (const std::string& name : gathered_.names) {
        const std::string ext = fs::path(name).extension().string();
        if (engine::SpriteFrameCache::shared().getSpriteFrameByName(name) != nullptr) {
            continue;
        }
        const std::string where = engine::Resources::locate(name);
        bool ok = !where.empty();
        if (ok && ext == ".png") {
            ok = engine::TextureCache::shared().addImage(name) != nullptr;
        } else if (ok && ext == ".plist") {
            ok = !engine::Resources::readText(name)->empty();
        } else if (ok && ext == ".ogg") {
            Mix_Chunk* chunk = Mix_LoadWAV_RW(engine::Resources::openLocated(where), 1);
            ok = chunk != nullptr;
            Mix_FreeChunk(chunk);
        }
        if (!ok) {
            missing.push_back(name);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    engine::TextureCache::shared().removeAll();
    EXPECT_TRUE(missing.empty()) << "missing or unloadable: " << ::testing::PrintToString(missing);
}

TEST_F(ResourceNamesTest, EveryTextKeyIsDefinedInBothLanguages) {
    for (const char* language : {"ja", "en"}) {
        engine::Device::setLanguage(language);
        LocalizedStringReset();
        std::vector<std::string> undefined;
        for (const std::string& key : gathered_.keys) {
            const char* text = LocalizedString(key.c_str(), "");
            if (text == key.c_str() || *text == '\0') {
                undefined.push_back(key);
            }
        }
        EXPECT_TRUE(undefined.empty()) << language << ": " << ::testing::PrintToString(undefined);
        EXPECT_STREQ(LocalizedString("language", ""), language);
    }
}

} // namespace
