// The data folder lock: one holder at a time, a second player refused.
#include "desktop/DataFolderLock.h"

#include "desktop/CommandLine.h"
#include "desktop/DesktopPlayer.h"
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("desktop-lock-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    static PlayerOptions options(const std::vector<std::string>& args) {
        return std::get<PlayerOptions>(CommandLine::parse(args));
    }
    std::string data() const { return (dir_ / "data").string(); }
    fs::path dir_;
};

TEST_F(DataFolderLockTest, OneHolderAtATime) {
    std::string error;
    DataFolderLock first;
    DataFolderLock second;
    EXPECT_EQ(first.take(data(), error), DataFolderLock::Outcome::Held);
    EXPECT_EQ(second.take(data(), error), DataFolderLock::Outcome::Taken);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.take(data(), error), DataFolderLock::Outcome::Held);

    // A link where the lock file goes is not followed (nothing is made where it points).
    fs::create_directories(dir_ / "linked");
    fs::create_symlink(dir_ / "elsewhere.lock", dir_ / "linked" / DataFolderLock::kFileName);
    DataFolderLock linked;
    EXPECT_EQ(linked.take((dir_ / "linked").string(), error), DataFolderLock::Outcome::Unlockable);
    EXPECT_NE(error.find("player.lock"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere.lock"));
}

// A second player on a folder in use is refused before it reads or writes anything there; the
// first keeps the folder for its whole life, and a headless run on its own folder is not held up.
TEST_F(DataFolderLockTest, ASecondPlayerOnTheFolderIsRefused) {
    {
        DesktopPlayer first(options({"--headless", "--scene", "sample", "--data-dir", data()}));
        ASSERT_TRUE(first.start());
        engine::SettingsStore::shared().setInt("current_coin", 16);
        ASSERT_TRUE(engine::SettingsStore::shared().flush());

        std::string error;
        DataFolderLock second;
        EXPECT_EQ(second.take(data(), error), DataFolderLock::Outcome::Taken) << "the first player holds it";
        EXPECT_EQ(first.run(), 0);
        EXPECT_EQ(second.take(data(), error), DataFolderLock::Outcome::Taken) << "until it is gone";
    }
    const std::string saved = (dir_ / "data" / "settings.db").string();
    const auto written = fs::last_write_time(saved);

    DataFolderLock other; // another player's, for the rest of the test
    std::string error;
    ASSERT_EQ(other.take(data(), error), DataFolderLock::Outcome::Held) << "the first player let it go";
    {
        DesktopPlayer second(options({"--headless", "--scene", "sample", "--data-dir", data()}));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(second.start());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "coincascade: another coincascade is playing on the data folder " + data() +
                            "; close it first (or give this one another --data-dir)\n");
    }
    EXPECT_EQ(fs::last_write_time(saved), written);
    EXPECT_EQ(engine::SettingsStore(saved).getInt("current_coin", 0), 16) << "the first player's coins stand";
    EXPECT_FALSE(fs::exists(saved + "-wal"));
    {
        DesktopPlayer headless(options({"--headless", "--scene", "sample", "--frames", "2"}));
        ASSERT_TRUE(headless.start()) << "a headless run on its own temporary folder";
        EXPECT_EQ(headless.run(), 0);
    }
}

} // namespace
