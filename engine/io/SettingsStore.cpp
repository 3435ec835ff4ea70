#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {

std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// Prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds `text` as a text value. An empty view may have no buffer at all, and SQLite binds a null
// pointer as NULL, not as an empty text, so an empty text always points at "".
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

SettingsStore::SettingsStore(const std::string& path) : path_(path) {
    if (!tryOpen()) {
        moveAsideAndReopen();
    }
}

SettingsStore::~SettingsStore() {
    sqlite3_close(db_);
}

bool SettingsStore::tryOpen() {
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // The first statement that touches the file tells whether it is a database at all.
    const char* setup = "PRAGMA journal_mode=WAL;"
                        "PRAGMA synchronous=FULL;"
                        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // A file can pass the set-up and still be damaged inside; a quick check finds most of it.
    Statement check(db_, "PRAGMA quick_check;");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

void SettingsStore::moveAsideAndReopen() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path_ != ":memory:" && fs::exists(path_, ec)) {
        std::string target = path_ + ".corrupt-" + timestamp();
        for (int n = 1; fs::exists(target, ec); ++n) {
            target = path_ + ".corrupt-" + timestamp() + "-" + std::to_string(n);
        }
        fs::rename(path_, target, ec);
        if (ec) {
            std::fprintf(stderr,
                         "settings: %s could not be opened as a store and could not be moved aside: %s\n",
                         path_.c_str(), ec.message().c_str());
        } else {
            movedAside_ = target;
            std::fprintf(stderr,
                         "settings: %s could not be opened as a store; moved it to %s and started afresh\n",
                         path_.c_str(), target.c_str());
            // The write-ahead log and shared-memory files belong to the file that was moved.
            for (const char* suffix : {"-wal", "-shm"}) {
                if (fs::exists(path_ + suffix, ec)) {
                    fs::rename(path_ + suffix, target + suffix, ec);
                }
            }
        }
    }
    if (!tryOpen()) {
        std::fprintf(stderr, "settings: cannot create a store at %s; keeping settings in memory\n",
                     path_.c_str());
        path_ = ":memory:";
        if (!tryOpen()) {
            throw std::runtime_error("settings: SQLite cannot open an in-memory store");
        }
    }
}

SettingsStore& SettingsStore::shared() {
    if (!sharedSlot()) {
        sharedSlot() = std::make_unique<SettingsStore>(":memory:");
    }
    return *sharedSlot();
}

void SettingsStore::openShared(const std::string& path) {
    sharedSlot().reset();
    sharedSlot() = std::make_unique<SettingsStore>(path);
}

void SettingsStore::closeShared() {
    sharedSlot().reset();
}

bool SettingsStore::read(std::string_view key, std::string& out) const {
    Statement st(db_, "SELECT value FROM settings WHERE key = ?1;");
    if (!st) {
        return false;
    }
    bindText(st.get(), 1, key);
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        return false;
    }
    const unsigned char* text = sqlite3_column_text(st.get(), 0);
    int bytes = sqlite3_column_bytes(st.get(), 0);
    out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
    return true;
}

void SettingsStore::write(std::string_view key, std::string_view text) {
    Statement st(db_, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
    if (!st) {
        std::fprintf(stderr, "settings: cannot prepare a write in %s: %s\n", path_.c_str(),
                     sqlite3_errmsg(db_));
        return;
    }
    bindText(st.get(), 1, key);
    bindText(st.get(), 2, text);
    if (sqlite3_step(st.get()) != SQLITE_DONE) {
        std::fprintf(stderr, "settings: writing \"%.*s\" to %s failed: %s\n", static_cast<int>(key.size()),
                     key.data(), path_.c_str(), sqlite3_errmsg(db_));
    }
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    std::string s;
    if (!read(key, s)) {
        return defaultValue;
    }
    try {
        return static_cast<std::int32_t>(std::stoll(s));
    } catch (const std::exception&) {
        return defaultValue;
    }
}

std::int64_t SettingsStore::getInt64(std::string_view key, std::int64_t defaultValue) const {
    std::string s;
    if (!read(key, s)) {
        return defaultValue;
    }
    try {
        return std::stoll(s);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

bool SettingsStore::getBool(std::string_view key, bool defaultValue) const {
    std::string s;
    if (!read(key, s)) {
        return defaultValue;
    }
    return s == "true";
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::string s;
    if (!read(key, s)) {
        return std::string(defaultValue);
    }
    return s;
}

bool SettingsStore::contains(std::string_view key) const {
    std::string s;
    return read(key, s);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    write(key, std::to_string(value));
}

void SettingsStore::setInt64(std::string_view key, std::int64_t value) {
    write(key, std::to_string(value));
}

void SettingsStore::setBool(std::string_view key, bool value) {
    write(key, value ? "true" : "false");
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    write(key, value);
}

void SettingsStore::remove(std::string_view key) {
    Statement st(db_, "DELETE FROM settings WHERE key = ?1;");
    if (st) {
        bindText(st.get(), 1, key);
        sqlite3_step(st.get());
    }
}

void SettingsStore::flush() {
    // Each statement commits on its own with full sync; a checkpoint folds the log into the file.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

} // namespace engine
