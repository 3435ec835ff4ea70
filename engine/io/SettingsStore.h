#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

/// The persistent key-value store of the game's saved state, on SQLite: one row per key.
/// Every setter is durable when it returns (WAL journal, full sync). Keys are bound as
/// parameters, never spliced into SQL.
///
/// A file that cannot be opened as a store is moved aside under a timestamped name (kept, never
/// deleted), both paths are reported on stderr, and a fresh store is started at the original path.
class SettingsStore {
public:
    /// Opens (or creates) the store at `path`. ":memory:" gives a store that lives in memory.
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store the game uses. Opens an in-memory store if none was opened yet.
    static SettingsStore& shared();
    /// Replaces the shared store with one at `path` (tests use a temporary file).
    static void openShared(const std::string& path);
    /// Closes the shared store (the next `shared()` opens an in-memory one).
    static void closeShared();

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    std::int64_t getInt64(std::string_view key, std::int64_t defaultValue = 0) const;
    bool getBool(std::string_view key, bool defaultValue = false) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool contains(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setInt64(std::string_view key, std::int64_t value);
    void setBool(std::string_view key, bool value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    /// Makes every write so far durable. Setters already are; this is for callers that say so.
    void flush();

    const std::string& path() const { return path_; }
    /// Where a corrupt file was moved to when this store was opened, or empty.
    const std::string& movedAsidePath() const { return movedAside_; }

private:
    bool tryOpen();
    void moveAsideAndReopen();
    void write(std::string_view key, std::string_view text);
    bool read(std::string_view key, std::string& out) const;

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
};

} // namespace engine
