#include "engine/io/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>

namespace engine {

enum class SettingsFault { None, Busy, ReadOnly, Full, Unavailable, Corrupt };

namespace {

using Fault = SettingsFault;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// The shared store being opened by `openSharedSoon`, until `shared()` takes it.
std::future<std::unique_ptr<SettingsStore>>& openingSlot() {
    static std::future<std::unique_ptr<SettingsStore>> opening;
    return opening;
}

// The store `openSharedSoon` was opening, waited for, becomes the shared one.
void takeOpened() {
    if (openingSlot().valid()) {
        sharedSlot() = openingSlot().get();
    }
}

// Prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc_ != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    /// The result of preparing, for a statement that could not be prepared.
    int prepareResult() const { return rc_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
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

// What a result code says about the file. Only the database itself calling the file corrupt
// (or no database) counts as corruption; a lock, a permission or a full disk is something else,
// and the operating system's own error tells a read-only place from a missing one.
Fault classify(sqlite3* db, int rc) {
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return Fault::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Fault::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Fault::ReadOnly;
    case SQLITE_FULL:
        return Fault::Full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Fault::Corrupt;
    default:
        break;
    }
    const int error = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (error == EACCES || error == EPERM || error == EROFS) {
        return Fault::ReadOnly;
    }
    if (error == ENOSPC || error == EFBIG || error == EDQUOT) {
        return Fault::Full;
    }
    // A short write is how a disk that is full, over quota or past the size a file may grow to
    // shows itself when SQLite keeps no error number.
    const int extended = db != nullptr ? sqlite3_extended_errcode(db) : rc;
    if (extended == SQLITE_IOERR_WRITE || extended == SQLITE_IOERR_TRUNCATE) {
        return Fault::Full;
    }
    return Fault::Unavailable;
}

std::string messageOf(sqlite3* db, int rc) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs one statement that returns no rows, or rows that are not needed.
int run(sqlite3* db, const char* sql) {
    Statement st(db, sql);
    if (!st) {
        return st.prepareResult();
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(st.get());
    }
    return rc;
}

// Every row of the table, or the failing result code.
int loadRows(sqlite3* db, std::map<std::string, std::string, std::less<>>& out) {
    Statement st(db, "SELECT key, value FROM settings;");
    if (!st) {
        return st.prepareResult();
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        if (key != nullptr) {
            out[std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)))] =
                value == nullptr
                    ? std::string()
                    : std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 1)));
        }
    }
    return rc;
}

// A file path as an SQLite URI path: the characters with a meaning in a URI escaped.
std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

SettingsStore::SettingsStore(const std::string& path) : SettingsStore(path, Options{}) {}

SettingsStore::SettingsStore(const std::string& path, Options options) : path_(path), options_(options) {
    // A store may be opened on a worker thread (openSharedSoon).
    static std::atomic<std::uint64_t> lastSerial = 0;
    serial_ = ++lastSerial;
    Fault fault = openReadWrite(options_.busyWaitMs);
    if (fault == Fault::Corrupt) {
        moveAside();
        fault = openReadWrite(options_.busyWaitMs);
    }
    if (fault != Fault::None) {
        readWhatIsThere(fault);
        setStatus(fault, lastError_);
    }
    if (path_ == ":memory:" && db_ == nullptr) {
        throw std::runtime_error("settings: SQLite cannot open an in-memory store");
    }
}

SettingsStore::~SettingsStore() {
    if (!unsaved_.empty()) {
        commit(options_.busyWaitMs);
    }
    if (!unsaved_.empty()) {
        std::fprintf(stderr, "settings: %zu value(s) could not be saved to %s (%s)\n", unsaved_.size(),
                     path_.c_str(), describe(status_));
    }
    closeDb();
}

void SettingsStore::closeDb() {
    sqlite3_close(db_);
    db_ = nullptr;
}

// A store that does not exist yet is made whole under a name of its own and then linked into
// place, so a crash while it is made leaves no store (the next start makes it again) rather than
// half of one, and the empty file needs no journal: one sync instead of a rollback journal's
// seven. Linking never replaces a store another copy of the game made meanwhile. Anything that
// fails here leaves the making to the ordinary opening, which reports what is wrong.
void SettingsStore::makeMissingFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path_ == ":memory:" || fs::exists(path_, ec) || ec) {
        return;
    }
    const std::string made = path_ + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(serial_);
    fs::remove(made, ec);
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open_v2(made.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    // Unsynced while it is made: the one sync below puts it on the disk whole before it has the
    // store's name.
    for (const char* setup :
         {"PRAGMA journal_mode=OFF;", "PRAGMA synchronous=OFF;", kCreateTable, "PRAGMA journal_mode=WAL;"}) {
        ok = ok && run(db, setup) == SQLITE_DONE;
    }
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    const int fd = ok ? ::open(made.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    ok = fd >= 0 && ::fdatasync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (ok) {
        ::link(made.c_str(), path_.c_str());
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(made + suffix, ec);
    }
}

SettingsFault SettingsStore::openReadWrite(int waitMs) {
    closeDb();
    makeMissingFile();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto giveUp = [this, &db, &rc](Fault fault) {
        lastError_ = messageOf(db, rc);
        // close_v2: a statement still open here (the quick check's) would make a plain close fail
        // and leak the connection; this one closes it once that statement is finalised.
        sqlite3_close_v2(db);
        return fault;
    };
    if (rc != SQLITE_OK) {
        return giveUp(classify(db, rc));
    }
    sqlite3_busy_timeout(db, waitMs);
    // SQLite quietly opens a file it may not write read-only; that is a fault here.
    if (sqlite3_db_readonly(db, "main") == 1) {
        rc = SQLITE_READONLY;
        return giveUp(Fault::ReadOnly);
    }
    // The first statement that touches the file tells whether it is a database at all.
    for (const char* setup : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;", kCreateTable}) {
        rc = run(db, setup);
        if (rc != SQLITE_DONE) {
            return giveUp(classify(db, rc));
        }
    }
    // A file can pass the set-up and still be damaged inside; a quick check finds most of it.
    {
        Statement check(db, "PRAGMA quick_check;");
        if (!check) {
            return giveUp(classify(db, check.prepareResult()));
        }
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            return giveUp(classify(db, rc));
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string_view(verdict) != "ok") {
            return giveUp(Fault::Corrupt);
        }
    }
    std::map<std::string, std::string, std::less<>> rows;
    rc = loadRows(db, rows);
    if (rc != SQLITE_DONE) {
        return giveUp(classify(db, rc));
    }
    // Values set while the file could not be reached are newer than what it holds.
    for (const auto& [key, value] : unsaved_) {
        if (value) {
            rows[key] = *value;
        } else {
            rows.erase(key);
        }
    }
    values_ = std::move(rows);
    db_ = db;
    return Fault::None;
}

// The file cannot be written now; read what it holds, if it can be read, so the game starts from
// the player's progress and not from defaults. Committed values may still sit in the write-ahead
// log, which only a shared reading sees. Without a log the file alone holds everything and is
// read as immutable: that makes no log or shared-memory file beside it (the folder may not allow
// one, and one made beside a read-only file would be read-only too and stop later writes). A
// file locked by another program is never read that way: its owner may be changing it.
void SettingsStore::readWhatIsThere(SettingsFault why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path_ == ":memory:" || !fs::is_regular_file(path_, ec)) {
        return;
    }
    const bool logHoldsValues = fs::file_size(path_ + "-wal", ec) > 0 && !ec;
    const std::string uri = "file:" + uriPath(path_) +
                            (logHoldsValues || why == Fault::Busy ? "?mode=ro" : "?mode=ro&immutable=1");
    {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::map<std::string, std::string, std::less<>> rows;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, options_.busyWaitMs);
            rc = loadRows(db, rows);
        }
        sqlite3_close(db);
        if (rc == SQLITE_DONE) {
            for (auto& [key, value] : rows) {
                values_.emplace(key, std::move(value));
            }
        }
    }
}

void SettingsStore::moveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path_ == ":memory:" || !fs::exists(path_, ec)) {
        return;
    }
    std::string target = path_ + ".corrupt-" + timestamp();
    for (int n = 1; fs::exists(target, ec); ++n) {
        target = path_ + ".corrupt-" + timestamp() + "-" + std::to_string(n);
    }
    fs::rename(path_, target, ec);
    if (ec) {
        std::fprintf(stderr, "settings: %s is corrupt and could not be moved aside: %s\n", path_.c_str(),
                     ec.message().c_str());
        return;
    }
    movedAside_ = target;
    std::fprintf(stderr, "settings: %s is corrupt; moved it to %s and started afresh\n", path_.c_str(),
                 target.c_str());
    // The write-ahead log and shared-memory files belong to the file that was moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) {
            fs::rename(path_ + suffix, target + suffix, ec);
        }
    }
}

void SettingsStore::setStatus(Fault fault, const std::string& detail) {
    Status next = Status::Ok;
    switch (fault) {
    case Fault::None:
        next = Status::Ok;
        break;
    case Fault::Busy:
        next = Status::Busy;
        break;
    case Fault::ReadOnly:
        next = Status::ReadOnly;
        break;
    case Fault::Full:
        next = Status::Full;
        break;
    case Fault::Unavailable:
    case Fault::Corrupt: // corrupt and not movable: nothing can be written there
        next = Status::Unavailable;
        break;
    }
    if (next == status_) {
        return;
    }
    if (status_ == Status::Ok) {
        ++faultCount_;
    }
    status_ = next;
    if (next == Status::Ok) {
        std::fprintf(stderr, "settings: %s can be written again; every value is saved\n", path_.c_str());
    } else {
        std::fprintf(stderr,
                     "settings: %s cannot be written (%s%s%s); keeping changes in memory and trying again\n",
                     path_.c_str(), describe(next), detail.empty() ? "" : ": ", detail.c_str());
    }
}

const char* SettingsStore::describe(Status status) {
    switch (status) {
    case Status::Ok:
        return "saved";
    case Status::Busy:
        return "locked by another program";
    case Status::ReadOnly:
        return "read-only";
    case Status::Full:
        return "no space left";
    case Status::Unavailable:
        return "no store can be opened there";
    }
    return "unknown";
}

SettingsStore& SettingsStore::shared() {
    takeOpened();
    if (!sharedSlot()) {
        sharedSlot() = std::make_unique<SettingsStore>(":memory:");
    }
    return *sharedSlot();
}

void SettingsStore::openShared(const std::string& path) {
    takeOpened();
    sharedSlot().reset();
    sharedSlot() = std::make_unique<SettingsStore>(path);
}

void SettingsStore::openSharedSoon(const std::string& path) {
    takeOpened();
    sharedSlot().reset();
    openingSlot() = std::async(std::launch::async, [path] { return std::make_unique<SettingsStore>(path); });
}

void SettingsStore::closeShared() {
    takeOpened();
    sharedSlot().reset();
}

int SettingsStore::waitForWrites() const {
    return status_ == Status::Ok ? options_.busyWaitMs : 0;
}

// All held values in one transaction, so the file never holds half of them.
SettingsFault SettingsStore::writeUnsaved() {
    int rc = run(db_, "BEGIN IMMEDIATE;");
    if (rc != SQLITE_DONE) {
        return classify(db_, rc);
    }
    Statement upsert(db_, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
    Statement erase(db_, "DELETE FROM settings WHERE key = ?1;");
    rc = !upsert ? upsert.prepareResult() : !erase ? erase.prepareResult() : SQLITE_DONE;
    for (auto it = unsaved_.begin(); rc == SQLITE_DONE && it != unsaved_.end(); ++it) {
        sqlite3_stmt* st = it->second ? upsert.get() : erase.get();
        sqlite3_reset(st);
        bindText(st, 1, it->first);
        if (it->second) {
            bindText(st, 2, *it->second);
        }
        rc = sqlite3_step(st);
    }
    if (rc == SQLITE_DONE) {
        rc = run(db_, "COMMIT;");
    }
    if (rc != SQLITE_DONE) {
        const Fault fault = classify(db_, rc);
        if (sqlite3_get_autocommit(db_) == 0) {
            run(db_, "ROLLBACK;");
        }
        return fault;
    }
    return Fault::None;
}

bool SettingsStore::commit(int waitMs) {
    if (db_ == nullptr) {
        const Fault fault = openReadWrite(waitMs);
        if (fault != Fault::None) {
            setStatus(fault, lastError_);
            return unsaved_.empty();
        }
    }
    if (unsaved_.empty()) {
        setStatus(Fault::None, "");
        return true;
    }
    sqlite3_busy_timeout(db_, waitMs);
    const Fault fault = writeUnsaved();
    sqlite3_busy_timeout(db_, options_.busyWaitMs);
    if (fault == Fault::None) {
        unsaved_.clear();
        setStatus(Fault::None, "");
        return true;
    }
    const std::string detail = sqlite3_errmsg(db_);
    // A connection that cannot write may be stale (the file was made writable again, replaced or
    // moved): the next attempt opens afresh. A busy or full store keeps its connection.
    if (fault != Fault::Busy && fault != Fault::Full) {
        closeDb();
    }
    setStatus(fault, detail);
    return false;
}

bool SettingsStore::put(std::string_view key, std::optional<std::string> value) {
    if (value) {
        values_.insert_or_assign(std::string(key), *value);
    } else if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    return commit(waitForWrites());
}

const std::string* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const std::string* s = find(key);
    if (s == nullptr) {
        return defaultValue;
    }
    try {
        return static_cast<std::int32_t>(std::stoll(*s));
    } catch (const std::exception&) {
        return defaultValue;
    }
}

std::int64_t SettingsStore::getInt64(std::string_view key, std::int64_t defaultValue) const {
    const std::string* s = find(key);
    if (s == nullptr) {
        return defaultValue;
    }
    try {
        return std::stoll(*s);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

bool SettingsStore::getBool(std::string_view key, bool defaultValue) const {
    const std::string* s = find(key);
    return s == nullptr ? defaultValue : *s == "true";
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* s = find(key);
    return s == nullptr ? std::string(defaultValue) : *s;
}

bool SettingsStore::contains(std::string_view key) const {
    return find(key) != nullptr;
}

bool SettingsStore::setInt(std::string_view key, std::int32_t value) {
    return put(key, std::to_string(value));
}

bool SettingsStore::setInt64(std::string_view key, std::int64_t value) {
    return put(key, std::to_string(value));
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    return put(key, std::string(value ? "true" : "false"));
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    return put(key, std::string(value));
}

bool SettingsStore::remove(std::string_view key) {
    return put(key, std::nullopt);
}

bool SettingsStore::retry() {
    return commit(waitForWrites());
}

bool SettingsStore::flush() {
    const bool saved = commit(waitForWrites());
    if (saved && db_ != nullptr) {
        // Each transaction commits with full sync; a checkpoint folds the log into the file.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return saved;
}

} // namespace engine
