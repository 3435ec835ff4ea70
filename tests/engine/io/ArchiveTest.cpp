// The data reader over folders and zip archives: alike reads, streams, search order, bad places.
#include "engine/audio/SdlAudio.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"
#include "engine/render/TextureCache.h"
#include "tools/pack/ZipWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> pattern(std::size_t size, int seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 251 + static_cast<std::size_t>(seed));
    }
    return bytes;
}

// The same small data as a folder, as a zip with it at its root and as a zip with it under
// assets/ (a phone's package, with a file of its own at the root).
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Resources::searchPaths();
        Resources::clearSearchPaths();
        dir_ = fs::temp_directory_path() / ("archive-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data" / "maps");
        files_ = {{"Localized_en", pattern(300, 1), datapack::Method::Deflated},
                  {"maps/stage.tmx", pattern(70000, 2), datapack::Method::Deflated},
                  {"big.png", pattern(200000, 3), datapack::Method::Stored},
                  {"empty.txt", {}, datapack::Method::Deflated}};
        std::vector<datapack::Entry> underAssets{{"AndroidManifest.xml", pattern(10, 4), datapack::Method::Deflated}};
        for (const datapack::Entry& file : files_) {
            ASSERT_TRUE(datapack::writeFile(dir_ / "data" / file.name, file.bytes));
            underAssets.push_back({"assets/" + file.name, file.bytes, file.method});
        }
        // Beside the data, where a climbing name would reach.
        ASSERT_TRUE(datapack::writeFile(dir_ / "outside.txt", pattern(5, 5)));
        ASSERT_TRUE(datapack::writeFile(dir_ / "root.zip", datapack::zipArchive(files_)));
        ASSERT_TRUE(datapack::writeFile(dir_ / "package.zip", datapack::zipArchive(underAssets)));
    }
    void TearDown() override {
        Resources::clearSearchPaths();
        for (const std::string& place : saved_) {
            Resources::addSearchPath(place);
        }
        fs::remove_all(dir_);
    }
    std::vector<std::string> places() const {
        return {(dir_ / "data").string(), (dir_ / "root.zip").string(), (dir_ / "package.zip").string()};
    }

    fs::path dir_;
    std::vector<datapack::Entry> files_;
    std::vector<std::string> saved_;
};

TEST_F(ArchiveTest, AFolderAndAZipAtItsRootOrUnderAssetsReadAlike) {
    for (const std::string& place : places()) {
        SCOPED_TRACE(place);
        Resources::clearSearchPaths();
        ASSERT_TRUE(Resources::addSearchPath(place));
        for (const datapack::Entry& file : files_) {
            EXPECT_TRUE(Resources::exists(file.name)) << file.name;
            EXPECT_EQ(Resources::readBytes(file.name), file.bytes) << file.name;
        }
        for (const char* absent : {"absent.png", "maps", "../outside.txt", "maps/../../outside.txt", ""}) {
            EXPECT_FALSE(Resources::exists(absent)) << absent;
            EXPECT_EQ(Resources::readBytes(absent), std::nullopt) << absent;
        }
    }
    // A phone package's own files are not game data.
    EXPECT_FALSE(Resources::exists("AndroidManifest.xml"));
}

TEST_F(ArchiveTest, AStreamReadsSeeksAndTellsItsSizeInsideAnArchive) {
    ASSERT_TRUE(Resources::addSearchPath((dir_ / "package.zip").string()));
    for (const char* name : {"maps/stage.tmx", "big.png"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> whole = *Resources::readBytes(name);
        SDL_RWops* stream = Resources::openLocated(Resources::locate(name));
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(SDL_RWsize(stream), static_cast<Sint64>(whole.size()));
        std::vector<std::uint8_t> part(1000);
        EXPECT_EQ(SDL_RWseek(stream, 50000, RW_SEEK_SET), 50000);
        EXPECT_EQ(SDL_RWread(stream, part.data(), 1, part.size()), part.size());
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + 50000));
        EXPECT_EQ(SDL_RWseek(stream, -1000, RW_SEEK_END), static_cast<Sint64>(whole.size()) - 1000);
        EXPECT_EQ(SDL_RWread(stream, part.data(), 1, part.size()), part.size());
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.end() - 1000));
        EXPECT_EQ(SDL_RWread(stream, part.data(), 1, part.size()), 0u) << "at the end";
        EXPECT_EQ(SDL_RWclose(stream), 0);
    }
}

TEST_F(ArchiveTest, TheFirstPlaceThatHasANameWins) {
    const fs::path other = dir_ / "other";
    fs::create_directories(other);
    ASSERT_TRUE(datapack::writeFile(other / "big.png", pattern(10, 9)));
    ASSERT_TRUE(datapack::writeFile(other / "only-here.txt", pattern(10, 8)));
    ASSERT_TRUE(Resources::addSearchPath(other.string()));
    ASSERT_TRUE(Resources::addSearchPath((dir_ / "package.zip").string()));
    EXPECT_EQ(Resources::readBytes("big.png"), pattern(10, 9));
    EXPECT_EQ(Resources::readBytes("only-here.txt"), pattern(10, 8));
    EXPECT_EQ(Resources::readBytes("maps/stage.tmx"), files_[1].bytes);
}

TEST_F(ArchiveTest, WhatIsNeitherAFolderNorAnArchiveIsRefused) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Resources::addSearchPath((dir_ / "outside.txt").string()));
    EXPECT_FALSE(Resources::addSearchPath((dir_ / "no-such-place").string()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("outside.txt"), std::string::npos) << err;
    EXPECT_NE(err.find("no-such-place"), std::string::npos) << err;
    EXPECT_TRUE(Resources::searchPaths().empty());
}

// An entry whose compressed bytes are damaged is there but cannot be read: its loader names it
// as it names a missing file.
TEST_F(ArchiveTest, ABrokenEntryIsReportedLikeAMissingFile) {
    std::vector<std::uint8_t> zip = datapack::zipArchive({{"broken.png", pattern(5000, 6), datapack::Method::Deflated}});
    // The first entry's data starts after its 30-byte header and its name.
    const std::size_t data = 30 + std::string("broken.png").size();
    std::fill(zip.begin() + static_cast<std::ptrdiff_t>(data), zip.begin() + static_cast<std::ptrdiff_t>(data) + 64, 0xff);
    ASSERT_TRUE(datapack::writeFile(dir_ / "broken.zip", zip));
    ASSERT_TRUE(Resources::addSearchPath((dir_ / "broken.zip").string()));
    EXPECT_TRUE(Resources::exists("broken.png"));
    EXPECT_EQ(Resources::readBytes("broken.png"), std::nullopt);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::shared().addImage("broken.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(DataFaults::names("broken.png")) << err;
}

// The decoding workers read through the reader at once, each its own entries and the same ones.
TEST_F(ArchiveTest, SeveralThreadsReadTheSameArchiveAtOnce) {
    ASSERT_TRUE(Resources::addSearchPath((dir_ / "package.zip").string()));
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        readers.emplace_back([this, t, &wrong] {
            for (int round = 0; round < 20; ++round) {
                const datapack::Entry& file = files_[static_cast<std::size_t>(t + round) % files_.size()];
                // Found on this thread, or found once and read here as the workers do.
                const std::string where = Resources::locate(file.name);
                wrong += Resources::readLocated(where) != file.bytes;
                wrong += Resources::readBytes(file.name) != file.bytes;
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

// Music is played from a stream over the archive's entry, effects are decoded from it.
TEST_F(ArchiveTest, SoundsPlayFromAnArchive) {
    const std::vector<std::uint8_t> tune = fileBytes(fs::path(GAME_SOUNDS) / "menu_bgm.ogg");
    const std::vector<std::uint8_t> effect = fileBytes(fs::path(GAME_SOUNDS) / "button.ogg");
    ASSERT_FALSE(tune.empty());
    ASSERT_FALSE(effect.empty());
    ASSERT_TRUE(datapack::writeFile(dir_ / "sounds.zip",
                                    datapack::zipArchive({{"assets/ogg/menu_bgm.ogg", tune, datapack::Method::Stored},
                                                          {"assets/ogg/button.ogg", effect, datapack::Method::Stored}})));
    ASSERT_TRUE(Resources::addSearchPath((dir_ / "sounds.zip").string()));
    testing::internal::CaptureStderr();
    {
        SdlAudio audio("dummy");
        ASSERT_TRUE(audio.hasDevice());
        audio.playMusic("ogg/menu_bgm.ogg", true);
        EXPECT_TRUE(audio.isMusicPlaying());
        audio.decodeAhead({"ogg/button.ogg"});
        audio.playEffect("ogg/button.ogg");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(DataFaults::all().empty());
}

} // namespace
} // namespace engine
