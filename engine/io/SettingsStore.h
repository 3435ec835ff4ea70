#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

enum class SettingsFault; // what one failed step of the store ran into (SettingsStore.cpp)

/// The persistent key-value store of the game's saved state, on SQLite: one row per key.
/// Every setter is durable when it returns true (WAL journal, full sync). Keys are bound as
/// parameters, never spliced into SQL.
///
/// The store tells its faults apart and loses nothing it was given:
/// - a file that is not a store it can use is moved aside under a timestamped name (kept, never
///   deleted) with its log files, both paths are reported in the game's log, and a fresh store is started
///   at the original path: a file the database calls corrupt (or no database at all), a symbolic
///   link (never followed: it would write into whatever file it names), or a file whose
///   `settings` table is not the one the store makes (another program's table, a view, extra
///   columns, constraints, indexes or triggers could refuse every write);
/// - a store busy or locked by another connection is waited for (`Options::busyWaitMs`) and
///   retried; it is never taken for corrupt;
/// - a read-only file or folder, a full disk or a place where no store can be made is reported
///   once in the game's log and through `status()`; the values already in the file are still read when
///   the file can be read, and every value set since is held in memory (getters give it) and
///   written again on each later setter, `flush()` and `retry()` until it is saved.
///
/// Getters read the values loaded at open and set since; nothing a setter was given is lost
/// from the running game whether or not it reached the file.
///
/// What one event changes (several keys) is set inside a `Batch`, which writes it in one
/// transaction: a kill or a power cut leaves the file with all of the old values or all of the new.
class SettingsStore {
public:
    /// Holds back every value set on the store while it lives (getters give them at once) and
    /// writes them in one transaction when it ends, then folds the log into the file as `flush()`
    /// does. Batches nest; the outermost one writes. The store must outlive it. Main thread only.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        /// Ends the batch unless `end()` did.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Ends the batch now: true when its values (and everything held before them) are durable.
        /// A nested batch gives false, its values being written by the outermost one.
        bool end();

    private:
        SettingsStore* store_;
    };

    /// What stands between the values held in memory and the file.
    enum class Status {
        Ok,         ///< every value set so far is in the file
        Busy,       ///< another connection holds the store locked; retrying
        ReadOnly,   ///< the file or its folder cannot be written
        Full,       ///< no space left on the file system (or the file may grow no more)
        Unavailable ///< no store can be opened or made at the path (missing folder, I/O error)
    };

    struct Options {
        /// How long a statement waits for another connection's lock while the store is
        /// healthy, in milliseconds. Once the store is failing, setters try without waiting so
        /// the game does not stall on every write; the last attempt at close waits again.
        int busyWaitMs = 2000;
    };

    /// Opens (or creates) the store at `path`. ":memory:" gives a store that lives in memory.
    explicit SettingsStore(const std::string& path);
    SettingsStore(const std::string& path, Options options);
    /// Makes a last attempt to save what is held in memory, and says in the game's log what could not be.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store the game uses. Opens an in-memory store if none was opened yet.
    static SettingsStore& shared();
    /// Replaces the shared store with one at `path` (tests use a temporary file).
    static void openShared(const std::string& path);
    /// As `openShared`, but the opening (with the making of a new file and its sync to the disk)
    /// runs on a worker thread while the caller goes on; the next `shared()` waits for it.
    static void openSharedSoon(const std::string& path);
    /// Closes the shared store (the next `shared()` opens an in-memory one).
    static void closeShared();

    /// A stored number beyond 32 bits reads as the nearest 32-bit one, never as its low bits.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    std::int64_t getInt64(std::string_view key, std::int64_t defaultValue = 0) const;
    bool getBool(std::string_view key, bool defaultValue = false) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool contains(std::string_view key) const;

    /// Each setter takes the value at once (getters give it) and returns true when it, and every
    /// value held back before it, is durable in the file; false while `status()` is not Ok, and
    /// inside a batch (the batch's end writes it).
    bool setInt(std::string_view key, std::int32_t value);
    bool setInt64(std::string_view key, std::int64_t value);
    bool setBool(std::string_view key, bool value);
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);

    /// Writes what is held in memory and folds the write-ahead log into the file. Setters are
    /// durable already; this is for callers that say so. True when nothing is left unsaved.
    /// Inside a batch it waits for the batch's end and gives false.
    bool flush();
    /// Tries again to write what is held in memory (the game calls it now and then while
    /// `status()` is not Ok). True when nothing is left unsaved. Inside a batch, as `flush()`.
    bool retry();

    /// Every value the getters give, by key.
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

    Status status() const { return status_; }
    /// A number no other store of this run has, so a watcher can tell a reopened store apart.
    std::uint64_t serial() const { return serial_; }
    /// Grows by one each time the store falls from Ok into a fault, so a watcher can tell a new
    /// fault from one it has already shown.
    std::uint32_t faultCount() const { return faultCount_; }
    /// Values (and removals) set but not yet in the file, an open batch's included.
    std::size_t unsavedCount() const { return unsaved_.size() + batched_.size(); }
    /// A short English description of a status, for logs ("read-only", ...).
    static const char* describe(Status status);

    const std::string& path() const { return path_; }
    /// Where a file the store could not use was moved to when this store was opened, or empty.
    const std::string& movedAsidePath() const { return movedAside_; }
    /// Why it was moved, in plain words ("damaged", "a symbolic link", ...), or empty.
    const std::string& movedAsideReason() const { return movedAsideReason_; }

private:
    SettingsFault openReadWrite(int waitMs);
    SettingsFault checkLayout(sqlite3* db);
    bool endBatch();
    void makeMissingFile();
    void readWhatIsThere(SettingsFault why);
    void moveAside();
    bool commit(int waitMs);
    SettingsFault writeUnsaved();
    bool put(std::string_view key, std::optional<std::string> value);
    void setStatus(SettingsFault fault, const std::string& detail);
    void closeDb();
    int waitForWrites() const;
    const std::string* find(std::string_view key) const;

    std::string path_;
    std::string movedAside_;
    std::string movedAsideReason_;
    std::string unusableReason_; // why the last open found the file unusable (moved aside then)
    Options options_;
    sqlite3* db_ = nullptr; // read-write and set up, or null
    std::string lastError_; // what the last failed open said
    std::uint64_t serial_ = 0;
    Status status_ = Status::Ok;
    std::uint32_t faultCount_ = 0;
    std::map<std::string, std::string, std::less<>> values_;
    /// Keys whose value (or removal, when empty) has not reached the file yet.
    std::map<std::string, std::optional<std::string>, std::less<>> unsaved_;
    /// What the open batches set, written when the outermost one ends.
    std::map<std::string, std::optional<std::string>, std::less<>> batched_;
    int batchDepth_ = 0;
};

} // namespace engine
