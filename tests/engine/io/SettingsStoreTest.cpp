// The settings store: values across reopening, batches, and corrupt, locked, read-only or full files.
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::SettingsStore;
using Status = engine::SettingsStore::Status;

namespace {

// File permissions bind root only without the capabilities that override them; a test that makes
// a place read-only drops them from this thread for its lifetime (and gets them back after).
class FilePermissionsApply {
public:
    FilePermissionsApply() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FilePermissionsApply() {
        if (active_) {
            syscall(SYS_capset, &header_, saved_);
        }
    }
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// A second connection to the same file, as another program would hold it.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

bool anyCorruptCopy(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

constexpr SettingsStore::Options kShortWait{50};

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

// A new store is made whole beside its place and linked in: nothing of the making is left over,
// and the file is already a write-ahead-log database with the table in it.
TEST_F(SettingsStoreTest, ANewStoreIsMadeWholeInWriteAheadMode) {
    {
        SettingsStore s(path_);
        EXPECT_EQ(s.status(), Status::Ok);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"settings.db"});

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode;", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    EXPECT_EQ(sqlite3_exec(db, "SELECT key, value FROM settings;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    {
        SettingsStore s(path_);
        EXPECT_TRUE(s.setInt("coins", 5000));
    }
    EXPECT_EQ(SettingsStore(path_).getInt("coins"), 5000);
}

// The shared store opened on a worker is the file's store from the first time it is asked for,
// and a new file is made there as by a store opened at once.
TEST_F(SettingsStoreTest, TheSharedStoreOpenedSoonIsTheFileOnceAskedFor) {
    {
        SettingsStore s(path_);
        ASSERT_TRUE(s.setInt("coins", 12));
    }
    SettingsStore::openSharedSoon(path_);
    EXPECT_EQ(SettingsStore::shared().path(), path_);
    EXPECT_EQ(SettingsStore::shared().getInt("coins"), 12);
    EXPECT_TRUE(SettingsStore::shared().setInt("coins", 13));

    const std::string fresh = (dir_ / "fresh.db").string();
    SettingsStore::openSharedSoon(fresh);
    EXPECT_EQ(SettingsStore::shared().status(), Status::Ok);
    EXPECT_TRUE(SettingsStore::shared().setInt("gems", 1));
    SettingsStore::closeShared();
    EXPECT_EQ(SettingsStore(path_).getInt("coins"), 13);
    EXPECT_EQ(SettingsStore(fresh).getInt("gems"), 1);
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
    // Named with the UTC date and time it was moved aside.
    EXPECT_TRUE(std::regex_match(s.movedAsidePath().substr(path_.size()),
                                 std::regex(R"(\.corrupt-20[0-9]{2}(0[1-9]|1[0-2])[0-3][0-9]-[0-2][0-9][0-5][0-9][0-6][0-9])")))
        << s.movedAsidePath();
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
    EXPECT_EQ(s.status(), Status::Unavailable);
    EXPECT_FALSE(s.setInt("coins", 4));
    EXPECT_EQ(s.getInt("coins"), 4);
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));

    // Once the folder is there, what was held in memory is written.
    fs::create_directories(dir_ / "missing-folder");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.flush());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(SettingsStore(nowhere).getInt("coins"), 4);
}

} // namespace

namespace {

// A healthy store locked by another connection is waited for and retried, never moved aside.
TEST_F(SettingsStoreTest, ALockedStoreIsRetriedAndNeverCalledCorrupt) {
    const struct {
        const char* lock;
        bool readableWhileLocked; // the values in the file can be read at open
    } cases[] = {
        // Another writer in the middle of a transaction: reading goes on, writing waits.
        {"BEGIN IMMEDIATE;", true},
        // A connection that keeps the whole file to itself: even reading waits.
        {"PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = value;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SettingsStore(path_).setInt("gems", 5);

        auto other = std::make_unique<OtherConnection>(path_);
        ASSERT_EQ(other->exec(c.lock), SQLITE_OK);
        testing::internal::CaptureStderr();
        {
            SettingsStore s(path_, kShortWait);
            EXPECT_TRUE(s.movedAsidePath().empty());
            EXPECT_EQ(s.getInt("gems"), c.readableWhileLocked ? 5 : 0);
            EXPECT_FALSE(s.setInt("coins", 6));
            EXPECT_EQ(s.status(), Status::Busy);
            EXPECT_EQ(s.getInt("coins"), 6);
            EXPECT_EQ(s.unsavedCount(), 1u);

            other.reset();
            EXPECT_TRUE(s.retry());
            EXPECT_EQ(s.status(), Status::Ok);
            EXPECT_EQ(s.unsavedCount(), 0u);
            EXPECT_EQ(s.getInt("gems"), 5);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("locked"), std::string::npos) << err;
        EXPECT_EQ(err.find("corrupt"), std::string::npos) << err;
        EXPECT_FALSE(anyCorruptCopy(dir_));
        SettingsStore again(path_);
        EXPECT_EQ(again.getInt("coins"), 6);
        EXPECT_EQ(again.getInt("gems"), 5);
    }
}

// A place that cannot be written is reported, its values are still read, and what the game sets
// is held in memory and saved once the place can be written again.
TEST_F(SettingsStoreTest, AReadOnlyPlaceIsReportedAndWrittenOnceItCanBe) {
    const struct {
        const char* what;
        fs::path (*target)(const fs::path& dir, const std::string& path);
    } cases[] = {
        {"read-only file", [](const fs::path&, const std::string& path) { return fs::path(path); }},
        {"read-only folder", [](const fs::path& dir, const std::string&) { return dir; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SettingsStore(path_).setInt("coins", 5);
        const fs::path locked = c.target(dir_, path_);
        const fs::perms before = fs::status(locked).permissions();
        fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        {
            FilePermissionsApply permissions;
            testing::internal::CaptureStderr();
            SettingsStore s(path_, kShortWait);
            EXPECT_EQ(s.status(), Status::ReadOnly);
            EXPECT_EQ(s.getInt("coins"), 5);
            EXPECT_FALSE(s.setInt("coins", 7));
            EXPECT_FALSE(s.setString("version", "2"));
            EXPECT_EQ(s.getInt("coins"), 7);
            EXPECT_EQ(s.status(), Status::ReadOnly);
            EXPECT_EQ(s.faultCount(), 1u);
            EXPECT_EQ(s.unsavedCount(), 2u);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find("read-only"), std::string::npos) << err;
            EXPECT_NE(err.find(path_), std::string::npos) << err;
            EXPECT_TRUE(s.movedAsidePath().empty());

            fs::permissions(locked, before);
            testing::internal::CaptureStderr();
            EXPECT_TRUE(s.retry());
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(s.status(), Status::Ok);
        }
        SettingsStore again(path_);
        EXPECT_EQ(again.getInt("coins"), 7);
        EXPECT_EQ(again.getString("version"), "2");
        EXPECT_FALSE(anyCorruptCopy(dir_));
    }
}

// A full file system, made by a small limit on the size of files this process may write.
TEST_F(SettingsStoreTest, AFullDiskIsReportedAndWrittenOnceThereIsRoom) {
    SettingsStore s(path_, kShortWait);
    ASSERT_TRUE(s.setInt("coins", 1));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    const bool savedWhileFull = s.setInt("coins", 2);
    const Status whileFull = s.status();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(savedWhileFull);
    EXPECT_EQ(whileFull, Status::Full);
    EXPECT_NE(err.find("no space"), std::string::npos) << err;
    EXPECT_EQ(err.find("not an error"), std::string::npos)
        << "the fault's own words, not the rollback's: " << err;
    EXPECT_EQ(s.getInt("coins"), 2);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.setInt("gems", 3));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.status(), Status::Ok);
    SettingsStore again(path_);
    EXPECT_EQ(again.getInt("coins"), 2);
    EXPECT_EQ(again.getInt("gems"), 3);
}

// Damage inside an otherwise well-formed database is corruption too: moved aside, kept, reported.
TEST_F(SettingsStoreTest, ADamagedPageIsCorruption) {
    {
        SettingsStore s(path_);
        for (int i = 0; i < 200; ++i) {
            s.setString("key_" + std::to_string(i), std::string(100, 'v'));
        }
        s.flush();
    }
    const auto size = fs::file_size(path_);
    ASSERT_GT(size, 8192u);
    {
        // Scribble over the table's pages, leaving the header (page 1) alone.
        std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        const std::string junk(size - 4096, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    testing::internal::CaptureStderr();
    SettingsStore s(path_);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.movedAsidePath().empty()) << err;
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    EXPECT_EQ(s.movedAsideReason(), "damaged");
    EXPECT_EQ(s.status(), Status::Ok);
    EXPECT_TRUE(s.setInt("coins", 1));
    EXPECT_EQ(fs::file_size(s.movedAsidePath()), size);
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another program's database, made with SQLite directly.
void makeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// What a batch sets is in the file all at once when the outermost batch ends, and not before.
TEST_F(SettingsStoreTest, ABatchIsWrittenWholeWhenItEnds) {
    SettingsStore s(path_);
    ASSERT_TRUE(s.setInt("coin", 100));
    {
        SettingsStore::Batch outer(s);
        EXPECT_FALSE(s.setInt("coin", 250));
        EXPECT_FALSE(s.flush()) << "a flush waits for the batch";
        {
            SettingsStore::Batch inner(s);
            EXPECT_FALSE(s.setInt("highscore_3", 900));
            EXPECT_FALSE(inner.end()) << "the outermost batch writes";
        }
        EXPECT_FALSE(s.remove("stale"));
        EXPECT_EQ(s.getInt("coin"), 250) << "getters give the new values at once";
        EXPECT_EQ(s.unsavedCount(), 3u);
        SettingsStore meanwhile(path_);
        EXPECT_EQ(meanwhile.getInt("coin"), 100);
        EXPECT_FALSE(meanwhile.contains("highscore_3"));
        EXPECT_TRUE(outer.end());
    }
    EXPECT_EQ(s.unsavedCount(), 0u);
    SettingsStore after(path_);
    EXPECT_EQ(after.getInt("coin"), 250);
    EXPECT_EQ(after.getInt("highscore_3"), 900);
}

// A batch that outlives its store would end on freed memory: a Debug build stops when the store goes.
TEST_F(SettingsStoreTest, AStoreDroppedInsideABatchBreaksAPrecondition) {
#ifdef NDEBUG
    GTEST_SKIP() << "preconditions are checked in Debug builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto store = std::make_unique<SettingsStore>(path_);
            SettingsStore::Batch batch(*store);
            store.reset();
        },
        "outlived its store");
#endif
}

// A link is never followed: it is moved aside like a damaged file (the link itself, never what
// it names), the file it names is left exactly as it was with nothing made beside it, and a fresh
// store starts in its place.
TEST_F(SettingsStoreTest, ALinkIsMovedAsideAndNeverWrittenThrough) {
    for (const char* linked : {"", "-wal"}) {
        SCOPED_TRACE(std::string("settings.db") + linked);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "other");
        const fs::path victim = dir_ / "other" / "their.db";
        makeDatabase(victim, "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                             "INSERT INTO settings VALUES ('coin', '7');");
        const std::string before = bytesOf(victim);
        if (*linked != '\0') {
            SettingsStore(path_).setInt("coin", 3);
        }
        fs::create_symlink(victim, path_ + linked);

        testing::internal::CaptureStderr();
        std::string moved;
        {
            SettingsStore s(path_);
            moved = s.movedAsidePath();
            EXPECT_NE(s.movedAsideReason().find("symbolic link"), std::string::npos) << s.movedAsideReason();
            EXPECT_EQ(s.status(), Status::Ok);
            EXPECT_EQ(s.getInt("coin", -1), -1) << "started afresh";
            EXPECT_TRUE(s.setInt("coin", 12));
            s.flush();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(moved.empty()) << err;
        EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
        EXPECT_NE(err.find(moved), std::string::npos) << err;
        EXPECT_TRUE(fs::is_symlink(moved + linked));
        EXPECT_EQ(fs::read_symlink(moved + linked), victim);
        EXPECT_EQ(bytesOf(victim), before);
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(dir_ / "other")) {
            beside.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(beside, std::vector<std::string>{"their.db"});
        EXPECT_FALSE(fs::is_symlink(path_));
        EXPECT_EQ(SettingsStore(path_).getInt("coin"), 12);
    }
}

// A file whose settings are not laid out as the store makes them could never keep a value (every
// write refused, every value lost at exit): it is moved aside as unusable, kept, and reported.
TEST_F(SettingsStoreTest, AFileNotLaidOutAsTheStoreMakesItIsMovedAside) {
    constexpr const char* kOurs = "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    const struct {
        const char* what;
        std::string sql;
    } cases[] = {
        {"no key column", "CREATE TABLE settings (name TEXT, value TEXT NOT NULL);"},
        {"a view", "CREATE VIEW settings AS SELECT 'coin' AS key, '5' AS value;"},
        {"an extra column that must be filled",
         "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL, owner TEXT NOT NULL);"},
        {"an aborting trigger",
         std::string(kOurs) +
             "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"},
        {"a unique index on the values", std::string(kOurs) + "CREATE UNIQUE INDEX one ON settings (value);"},
        {"another program's tables", "CREATE TABLE places (id INTEGER PRIMARY KEY, url TEXT);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        makeDatabase(path_, c.sql.c_str());
        const std::string before = bytesOf(path_);

        testing::internal::CaptureStderr();
        std::string moved;
        {
            SettingsStore s(path_);
            moved = s.movedAsidePath();
            EXPECT_NE(s.movedAsideReason().find("not a settings file"), std::string::npos)
                << s.movedAsideReason();
            EXPECT_EQ(s.status(), Status::Ok);
            EXPECT_TRUE(s.setInt("coin", 40));
        }
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(moved.empty()) << err;
        EXPECT_NE(err.find("not a settings file of this game"), std::string::npos) << err;
        EXPECT_EQ(err.find("not an error"), std::string::npos) << err;
        EXPECT_EQ(bytesOf(moved), before) << "kept as it was";
        SettingsStore again(path_);
        EXPECT_TRUE(again.movedAsidePath().empty()) << "the fresh store is its own";
        EXPECT_EQ(again.getInt("coin"), 40);
    }
}

} // namespace
