#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string path_;
};

TEST_F(SettingsStoreTest, KeepsEachKindAcrossReopen) {
    {
        SettingsStore s(path_);
        s.setInt("coins", -42);
        s.setInt64("last_play_1", 5'000'000'000LL);
        s.setBool("bgm_on", true);
        s.setString("version", "1.2.3 \xE3\x81\x82");
        s.setString("quote'key; DROP TABLE settings;--", "safe");
    }
    SettingsStore s(path_);
    EXPECT_EQ(s.getInt("coins"), -42);
    EXPECT_EQ(s.getInt64("last_play_1"), 5'000'000'000LL);
    EXPECT_TRUE(s.getBool("bgm_on"));
    EXPECT_EQ(s.getString("version"), "1.2.3 \xE3\x81\x82");
    EXPECT_EQ(s.getString("quote'key; DROP TABLE settings;--"), "safe");
    EXPECT_TRUE(s.movedAsidePath().empty());
}

TEST_F(SettingsStoreTest, AnEmptyTextIsStoredAsEmpty) {
    SettingsStore s(path_);
    // A default-made view has no characters and no buffer at all.
    for (std::string_view empty : {std::string_view(), std::string_view("")}) {
        s.setString("name", "before");
        s.setString("name", empty);
        EXPECT_TRUE(s.contains("name"));
        EXPECT_EQ(s.getString("name", "default"), "");
    }
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefault) {
    SettingsStore s(path_);
    EXPECT_EQ(s.getInt("nothing", 7), 7);
    EXPECT_EQ(s.getInt64("nothing", -1), -1);
    EXPECT_TRUE(s.getBool("nothing", true));
    EXPECT_EQ(s.getString("nothing", "x"), "x");
    EXPECT_FALSE(s.contains("nothing"));
    s.setInt("k", 1);
    s.remove("k");
    EXPECT_EQ(s.getInt("k", 9), 9);
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndKept) {
    const std::string junk(4096, 'x');
    {
        std::ofstream out(path_, std::ios::binary);
        out << junk;
    }
    testing::internal::CaptureStderr();
    SettingsStore s(path_);
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_FALSE(s.movedAsidePath().empty());
    EXPECT_NE(err.find(path_), std::string::npos);
    EXPECT_NE(err.find(s.movedAsidePath()), std::string::npos);
    std::ifstream kept(s.movedAsidePath(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, junk);

    // The fresh store works from defaults and is durable.
    EXPECT_EQ(s.getInt("coins", 5), 5);
    s.setInt("coins", 10);
    SettingsStore again(path_);
    EXPECT_EQ(again.getInt("coins"), 10);
}

TEST_F(SettingsStoreTest, WritesAreVisibleAtOnceAndFlushFoldsThemIntoTheFile) {
    SettingsStore s(path_);
    s.setInt("coins", 77);
    s.setString("name", "x");
    // Committed when the setter returns: a second connection sees it with the first still open.
    EXPECT_EQ(SettingsStore(path_).getInt("coins"), 77);

    // After a flush the main file alone holds the values, without its write-ahead log.
    s.flush();
    std::string copy = (dir_ / "copy.db").string();
    fs::copy_file(path_, copy);
    SettingsStore fromFileOnly(copy);
    EXPECT_TRUE(fromFileOnly.movedAsidePath().empty());
    EXPECT_EQ(fromFileOnly.getInt("coins"), 77);
    EXPECT_EQ(fromFileOnly.getString("name"), "x");
}

TEST_F(SettingsStoreTest, UnusablePlaceKeepsSettingsInMemory) {
    std::string nowhere = (dir_ / "missing-folder" / "settings.db").string();
    testing::internal::CaptureStderr();
    SettingsStore s(nowhere);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(nowhere), std::string::npos) << err;
    EXPECT_EQ(s.getInt("coins", 3), 3);
    s.setInt("coins", 4);
    EXPECT_EQ(s.getInt("coins"), 4);
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
}

} // namespace
