// The advisory lock that keeps a second player off a data folder in use.
#include "desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::~DataFolderLock() {
    release();
}

DataFolderLock::Outcome DataFolderLock::take(const std::string& dir, std::string& error) {
    release();
    const std::string path = dir + "/" + kFileName;
    // Never through a link: the lock file is the player's own, made where it says.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // A folder the player may not write keeps nothing it is given either: there is no
        // progress for a second player to overwrite.
        const bool readOnly = errno == EACCES || errno == EROFS || errno == EPERM;
        error = readOnly ? std::string() : "cannot make the lock file " + path + ": " + std::strerror(errno);
        return Outcome::Unlockable;
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            return Outcome::Taken;
        }
        error = "cannot lock " + path + ": " + std::strerror(why);
        return Outcome::Unlockable;
    }
    fd_ = fd;
    return Outcome::Held;
}

void DataFolderLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
