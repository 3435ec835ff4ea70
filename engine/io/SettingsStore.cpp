// The settings store on SQLite: opening and checking the file, batches, and durable getters and setters.
#include "engine/io/SettingsStore.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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
// The table as the database keeps its making, word for word: a file whose `settings` reads any
// other way was not made by this store.
constexpr std::string_view kTableAsKept = "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)";
constexpr std::string_view kTableIndex = "sqlite_autoindex_settings_1";

// The files of one store: the database, its write-ahead log and shared memory, and the rollback
// journal a crash in another journal mode could have left.
constexpr const char* kStoreFiles[] = {"", "-wal", "-shm", "-journal"};

constexpr const char* kDamaged = "damaged";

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

// One line of the store's own in the game's log.
void say(const std::string& line) {
    Log::write(Log::Level::Warning, "settings: " + line);
}

// The UTC time now as YYYYMMDD-HHMMSS, for the name of a file moved aside. Counted in the clock's
// own 64 bits, not time_t, which a 32-bit phone's C library keeps in 32 bits (past 2038 it wraps).
std::string timestamp() {
    using namespace std::chrono;
    const sys_seconds now = floor<seconds>(system_clock::now());
    const sys_days day = floor<days>(now);
    const year_month_day date{day};
    const int secondsOfDay = static_cast<int>((now - day).count());
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60);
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
    ENGINE_ASSERT(batchDepth_ == 0, "a Batch outlived its store and will end on a dead one");
    if (!batched_.empty()) {
        // An event closed half way is not written at all: half of it would be worse.
        say(std::to_string(batched_.size()) + " value(s) of a change left unfinished were not saved to " +
            path_);
    }
    if (!unsaved_.empty()) {
        commit(options_.busyWaitMs);
    }
    if (!unsaved_.empty()) {
        say(std::to_string(unsaved_.size()) + " value(s) could not be saved to " + path_ + " (" +
            describe(status_) + ")");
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
    // The sync goes through SQLite's own file layer, so a test's layer under it sees it too.
    sqlite3_file* file = nullptr;
    ok = ok && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
         file != nullptr && file->pMethods != nullptr &&
         file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK;
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    if (ok) {
        ::link(made.c_str(), path_.c_str());
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(made + suffix, ec);
    }
}

SettingsFault SettingsStore::openReadWrite(int waitMs) {
    closeDb();
    unusableReason_.clear();
    // SQLite follows a link and writes into whatever it names, and makes its log beside that
    // file. Only the last part of the path is looked at: folders on the way may be links
    // (a phone's data folder is reached through one).
    for (const char* suffix : kStoreFiles) {
        std::error_code ec;
        if (path_ != ":memory:" &&
            std::filesystem::is_symlink(std::filesystem::symlink_status(path_ + suffix, ec))) {
            unusableReason_ = *suffix == '\0' ? "a symbolic link, which the game never follows"
                                              : std::string("its file ") + path_ + suffix +
                                                    " is a symbolic link, which the game never follows";
            lastError_ = unusableReason_;
            return Fault::Corrupt;
        }
    }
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
    // Looked at before anything is changed in the file, and the first statement that touches it
    // tells whether it is a database at all.
    const Fault layout = checkLayout(db);
    if (layout != Fault::None) {
        lastError_ = unusableReason_.empty() ? lastError_ : unusableReason_;
        sqlite3_close_v2(db);
        return layout;
    }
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
            unusableReason_ = kDamaged;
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

// The file must hold what this store makes and nothing else: the one table (word for word) and its
// key's index, or nothing yet. Another program's database, a view or a table of another shape
// (a missing key, an extra column that must be filled, a check), an index that can refuse a value
// or a trigger that aborts would take the values and never keep them.
SettingsFault SettingsStore::checkLayout(sqlite3* db) {
    Statement st(db, "SELECT type, name, sql FROM sqlite_master;");
    int rc = st ? SQLITE_ROW : st.prepareResult();
    std::string found;
    while (st && (rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto column = [&st](int i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i));
            return text == nullptr ? std::string_view() : std::string_view(text);
        };
        const std::string_view type = column(0);
        const std::string_view name = column(1);
        const bool nullSql = sqlite3_column_type(st.get(), 2) == SQLITE_NULL;
        if (type == "table" && name == "settings" && column(2) == kTableAsKept) {
            continue;
        }
        if (type == "index" && name == kTableIndex && nullSql) {
            continue;
        }
        if (found.empty()) {
            found = type == "table" && sqlite3_stricmp(std::string(name).c_str(), "settings") == 0
                        ? "its settings table is laid out differently"
                        : "it holds the " + std::string(type) + " \"" + std::string(name) + "\"";
        }
    }
    if (rc != SQLITE_DONE) {
        if (classify(db, rc) == Fault::Corrupt) {
            unusableReason_ = kDamaged;
        }
        lastError_ = messageOf(db, rc);
        return classify(db, rc);
    }
    if (!found.empty()) {
        unusableReason_ = "not a settings file of this game (" + found + ")";
        return Fault::Corrupt;
    }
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
    // Never through a link: reading one makes files beside whatever it names.
    if (path_ == ":memory:" || !fs::is_regular_file(fs::symlink_status(path_, ec))) {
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
    const std::string reason = unusableReason_.empty() ? kDamaged : unusableReason_;
    const auto present = [&ec](const std::string& name) {
        return fs::symlink_status(name, ec).type() != fs::file_type::not_found && !ec;
    };
    if (path_ == ":memory:") {
        return;
    }
    std::string target = path_ + ".corrupt-" + timestamp();
    for (int n = 1; present(target); ++n) {
        target = path_ + ".corrupt-" + timestamp() + "-" + std::to_string(n);
    }
    // The log files belong to the file that is moved (a link among them is moved, never what it
    // names); a store file that is only a stray log file of its own is moved as well.
    bool moved = false;
    for (const char* suffix : kStoreFiles) {
        if (present(path_ + suffix)) {
            fs::rename(path_ + suffix, target + suffix, ec);
            if (ec) {
                say(path_ + " cannot be used (" + reason +
                    ") and could not be moved out of the way: " + ec.message());
                return;
            }
            moved = true;
        }
    }
    if (!moved) {
        return;
    }
    movedAside_ = target;
    movedAsideReason_ = reason;
    say(path_ + " cannot be used (" + reason + "); moved it to " + target +
        " and started with fresh settings");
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
        say(path_ + " can be written again; every value is saved");
    } else {
        say(path_ + " cannot be written (" + describe(next) + (detail.empty() ? "" : ": ") + detail +
            "); keeping changes in memory and trying again");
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
        // Taken before the rollback, whose success would leave "not an error" as the message.
        lastError_ = messageOf(db_, rc);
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
    const std::string detail = lastError_;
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
    if (batchDepth_ > 0) {
        batched_.insert_or_assign(std::string(key), std::move(value));
        return false;
    }
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    return commit(waitForWrites());
}

SettingsStore::Batch::Batch(SettingsStore& store) : store_(&store) {
    ++store_->batchDepth_;
}

SettingsStore::Batch::~Batch() {
    end();
}

bool SettingsStore::Batch::end() {
    SettingsStore* store = store_;
    store_ = nullptr;
    return store != nullptr && store->endBatch();
}

bool SettingsStore::endBatch() {
    if (--batchDepth_ > 0) {
        return false;
    }
    if (batched_.empty()) {
        return unsaved_.empty();
    }
    for (auto& [key, value] : batched_) {
        unsaved_.insert_or_assign(key, std::move(value));
    }
    batched_.clear();
    return flush();
}

const std::string* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    if (find(key) == nullptr) {
        return defaultValue;
    }
    const std::int64_t wide = getInt64(key, defaultValue);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, INT32_MIN, INT32_MAX));
}

std::int64_t SettingsStore::getInt64(std::string_view key, std::int64_t defaultValue) const {
    const std::string* s = find(key);
    if (s == nullptr) {
        return defaultValue;
    }
    try {
        return std::stoll(*s);
    } catch (const std::out_of_range&) {
        // Beyond 64 bits: the nearest end, as for a 32-bit read.
        return s->find('-') != std::string::npos ? INT64_MIN : INT64_MAX;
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
    return batchDepth_ == 0 && commit(waitForWrites());
}

bool SettingsStore::flush() {
    if (batchDepth_ > 0) {
        return false;
    }
    const bool saved = commit(waitForWrites());
    if (saved && db_ != nullptr) {
        // Each transaction commits with full sync; a checkpoint folds the log into the file.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return saved;
}

} // namespace engine
