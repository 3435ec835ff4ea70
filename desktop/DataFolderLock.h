#pragma once

#include <string>

/// Keeps a second player off a data folder that a player is using: each player holds an advisory
/// lock (flock) on the folder's lock file for its whole life, and one that finds the lock taken
/// does not start. Two players on one store would each keep their own idea of the purse and the
/// last to write would win, losing the other's coins without a word.
///
/// The lock goes with the player's process: a player killed or crashed leaves the file, never the
/// lock. Programs the player starts (the link opener) do not inherit it.
class DataFolderLock {
public:
    /// The lock file, in the data folder beside the settings store.
    static constexpr const char* kFileName = "player.lock";

    enum class Outcome {
        Held,      ///< this player holds the folder
        Taken,     ///< another player holds it
        Unlockable ///< no lock file can be made (a read-only folder: nothing can be saved there either)
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock of the folder `dir` (which exists), without waiting. On Unlockable `error`
    /// says why, or is empty when the folder cannot be written at all.
    Outcome take(const std::string& dir, std::string& error);
    /// Lets the folder go (also at destruction).
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
