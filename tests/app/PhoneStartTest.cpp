// The phone's native library started as a phone starts it, through SDL_main, under SDL's
// offscreen video: this program links nothing of the game but that library (SQLite only to read
// the store the game left behind).
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int SDL_main(int argc, char** argv);

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 150;

class PhoneStart : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("phone-start-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
        // SDL's preference path follows these, as a phone's follows the app's files folder.
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        setenv("HOME", home_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { fs::remove_all(home_); }

    // One start of the app for kFrames frames: its status, with what it logged in `log`.
    int start(std::string& log) {
        const std::string logFile = (home_ / "log.txt").string();
        std::fflush(stderr);
        const int saved = ::dup(2);
        std::FILE* out = std::fopen(logFile.c_str(), "w");
        ::dup2(::fileno(out), 2);
        std::vector<std::string> args{"coincascade", "--data", GAME_TEST_RESOURCES, "--frames",
                                      std::to_string(kFrames)};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int status = SDL_main(static_cast<int>(args.size()), argv.data());
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        std::fclose(out);
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
        std::fputs(log.c_str(), stderr);
        return status;
    }

    fs::path store() const { return home_ / "coincascade" / "settings.db"; }

    // Runs `sql` on the store the game left; the first column of the first row, or "(none)".
    std::string query(const std::string& sql) const {
        sqlite3* db = nullptr;
        std::string value = "(none)";
        if (sqlite3_open(store().c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return value;
    }

    fs::path home_;
};

TEST_F(PhoneStart, ReachesTheTitleWithItsStoreAtThePreferencePathAndKeepsTheCoins) {
    std::string log;
    ASSERT_EQ(start(log), 0);
    EXPECT_NE(log.find("main: native library started"), std::string::npos);
    EXPECT_NE(
        log.find("stopped after " + std::to_string(kFrames) + " frames on TitleLayer, drawn with opengles2"),
        std::string::npos)
        << "with a phone's GL, which Mesa offers here too";
    ASSERT_TRUE(fs::exists(store())) << "no store at the preference path";
    EXPECT_EQ(query("SELECT value FROM settings WHERE key = 'coin'"), "5000") << "the first run's coins";

    // The player spends some; the next start must find what was left, not a first run's purse.
    query("UPDATE settings SET value = '1234' WHERE key = 'coin'");
    ASSERT_EQ(query("SELECT value FROM settings WHERE key = 'coin'"), "1234");
    ASSERT_EQ(start(log), 0);
    EXPECT_NE(log.find("on TitleLayer"), std::string::npos);
    EXPECT_EQ(query("SELECT value FROM settings WHERE key = 'coin'"), "1234");
}

} // namespace
