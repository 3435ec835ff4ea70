#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace durability {

/// A file layer under SQLite for testing the settings store against what a program cannot do to
/// itself: dying at a chosen write, a write refused by the disk, and a power cut. While one lives it
/// is SQLite's default file layer (over the system's own), so every store opened meanwhile goes
/// through it; stores opened before it are not seen. One at a time; main thread only.
///
/// It keeps, for every file opened through it, what the disk holds for certain: the content at
/// the file's last sync (at first sight, whatever the file holds then). Writes and truncations go
/// to the file at once (reads see them, as from the page cache) and are remembered until the file
/// is synced. A power cut throws away what was not synced, as SQLite's own crash tests do; a kill
/// keeps it (the page cache survives a dead program). Syncs are not passed on to the system: what
/// is durable is what this layer says.
///
/// Not modelled: the folder's entries (a file made or removed stays made or removed), and files
/// changed outside SQLite.
class FaultyDisk {
public:
    FaultyDisk();
    /// Gives SQLite back its own default file layer.
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    /// Writes (a truncation counts as one) and syncs seen since the last `restart()` or
    /// `resetCounts()`.
    long writes() const { return writes_; }
    long syncs() const { return syncs_; }
    void resetCounts();

    /// The n-th write from now (1 = the next) fails with an I/O error and changes nothing; the
    /// writes after it go through.
    void failAtWrite(long n);
    /// The program dies at the n-th write from now: it and everything after it (writes, syncs,
    /// truncations, deletions, opens) never happens; SQLite is told each failed.
    void killAtWrite(long n);
    /// The power goes at the n-th sync from now: that sync never happens, nor anything after it,
    /// and at `restart()` every write not synced is lost.
    void cutAtSync(long n);
    /// Whether the armed fault has happened.
    bool struck() const { return struck_; }

    /// The next start of the program, once every store of the dead one is closed: after a power
    /// cut each file holds what was synced (plus, with `keepSeed`, a random choice of the writes
    /// not synced, applied in order: a disk may write back any of them before the power goes);
    /// after a kill, what was written. Nothing is armed afterwards and the counts start again.
    void restart(std::optional<std::uint32_t> keepSeed = std::nullopt);

    /// Files whose content `restart()` put back to what was synced.
    int filesRolledBack() const { return rolledBack_; }

private:
    struct Change {
        bool truncate = false;
        std::int64_t offset = 0; // or the size a truncation leaves
        std::string bytes;
    };
    struct Tracked {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::string durable;
        std::vector<Change> unsynced;
    };
    enum class Armed { None, Fail, Kill, Cut };

    struct Layer;
    friend struct Layer;

    /// Counts one write; false when it must not happen (and says why in `code`).
    bool admitWrite(int& code);
    Tracked* track(const std::string& path);

    std::unique_ptr<sqlite3_vfs> vfs_;
    sqlite3_vfs* system_ = nullptr;
    std::map<std::string, Tracked> files_;
    long writes_ = 0;
    long syncs_ = 0;
    Armed armed_ = Armed::None;
    long at_ = 0;
    bool struck_ = false;
    bool dead_ = false;
    bool powerLost_ = false;
    int rolledBack_ = 0;
};

} // namespace durability
