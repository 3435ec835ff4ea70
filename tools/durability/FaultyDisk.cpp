// The faulty SQLite file layer: a kill at a chosen write, refused writes and a power cut.
#include "tools/durability/FaultyDisk.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <stdexcept>

namespace durability {

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool identity(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    device = static_cast<std::uint64_t>(st.st_dev);
    inode = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

} // namespace

// The file object SQLite hands to the layer: ours first, the system layer's own right after it.
struct FaultyDisk::Layer {
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        FaultyDisk* disk;
        std::string path;
    };
    static constexpr int kOwnSize = static_cast<int>((sizeof(File) + 15) / 16 * 16);

    static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return of(f).real; }
    static FaultyDisk& disk(sqlite3_vfs* vfs) { return *static_cast<FaultyDisk*>(vfs->pAppData); }

    static Tracked* tracked(File& file) {
        auto it = file.disk->files_.find(file.path);
        return it == file.disk->files_.end() ? nullptr : &it->second;
    }

    static int close(sqlite3_file* f) {
        File& file = of(f);
        const int rc = file.real->pMethods != nullptr ? file.real->pMethods->xClose(file.real) : SQLITE_OK;
        file.~File();
        return rc;
    }
    static int read(sqlite3_file* f, void* out, int n, sqlite3_int64 offset) {
        return real(f)->pMethods->xRead(real(f), out, n, offset);
    }
    static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
        File& file = of(f);
        int code = SQLITE_OK;
        if (!file.disk->admitWrite(code)) {
            return code;
        }
        const int rc = file.real->pMethods->xWrite(file.real, data, n, offset);
        if (Tracked* t = tracked(file); rc == SQLITE_OK && t != nullptr) {
            t->unsynced.push_back(
                {false, offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(n))});
        }
        return rc;
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        File& file = of(f);
        int code = SQLITE_OK;
        if (!file.disk->admitWrite(code)) {
            return code == SQLITE_IOERR_WRITE ? SQLITE_IOERR_TRUNCATE : code;
        }
        const int rc = file.real->pMethods->xTruncate(file.real, size);
        if (Tracked* t = tracked(file); rc == SQLITE_OK && t != nullptr) {
            t->unsynced.push_back({true, size, {}});
        }
        return rc;
    }
    // What is durable is what this layer says, so the system's sync is not needed (and the tests
    // run without waiting for the disk).
    static int sync(sqlite3_file* f, int /*flags*/) {
        File& file = of(f);
        FaultyDisk& d = *file.disk;
        if (d.dead_) {
            return SQLITE_IOERR_FSYNC;
        }
        ++d.syncs_;
        if (d.armed_ == Armed::Cut && d.syncs_ == d.at_) {
            d.struck_ = d.dead_ = d.powerLost_ = true;
            return SQLITE_IOERR_FSYNC;
        }
        if (Tracked* t = tracked(file)) {
            for (const Change& change : t->unsynced) {
                apply(t->durable, change);
            }
            t->unsynced.clear();
        }
        return SQLITE_OK;
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int checkReserved(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int control(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int characteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    // The shared memory is not part of the disk: a new start rebuilds it from the log.
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
        *out = nullptr; // no memory-mapped reads: every read goes through `read`
        (void)f;
        (void)offset;
        (void)n;
        return SQLITE_OK;
    }
    static int unfetch(sqlite3_file* /*f*/, sqlite3_int64 /*offset*/, void* /*p*/) { return SQLITE_OK; }

    static const sqlite3_io_methods* methods() {
        static const sqlite3_io_methods m = {
            3,        close,         read,    write,      truncate,        sync,   fileSize, lock,
            unlock,   checkReserved, control, sectorSize, characteristics, shmMap, shmLock,  shmBarrier,
            shmUnmap, fetch,         unfetch};
        return &m;
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        FaultyDisk& d = disk(vfs);
        f->pMethods = nullptr;
        if (d.dead_) {
            return SQLITE_CANTOPEN;
        }
        auto* file = new (f) File{};
        file->base.pMethods = nullptr;
        file->disk = &d;
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kOwnSize);
        file->path = name != nullptr ? name : "";
        const int rc = d.system_->xOpen(d.system_, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK) {
            file->~File();
            f->pMethods = nullptr;
            return rc;
        }
        file->base.pMethods = methods();
        if (!file->path.empty()) {
            d.track(file->path);
        }
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        FaultyDisk& d = disk(vfs);
        if (d.dead_) {
            return SQLITE_IOERR_DELETE;
        }
        d.files_.erase(name);
        return d.system_->xDelete(d.system_, name, syncDir);
    }
    static int access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        return disk(vfs).system_->xAccess(disk(vfs).system_, name, flags, out);
    }
    static int fullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
        return disk(vfs).system_->xFullPathname(disk(vfs).system_, name, n, out);
    }

    static void apply(std::string& content, const Change& change) {
        if (change.truncate) {
            content.resize(static_cast<std::size_t>(change.offset));
            return;
        }
        const auto offset = static_cast<std::size_t>(change.offset);
        if (content.size() < offset + change.bytes.size()) {
            content.resize(offset + change.bytes.size());
        }
        content.replace(offset, change.bytes.size(), change.bytes);
    }
};

FaultyDisk::FaultyDisk() : vfs_(std::make_unique<sqlite3_vfs>()) {
    system_ = sqlite3_vfs_find(nullptr);
    if (system_ == nullptr) {
        throw std::runtime_error("no SQLite file layer to stand on");
    }
    *vfs_ = *system_;
    vfs_->zName = "faulty-disk";
    vfs_->szOsFile = Layer::kOwnSize + system_->szOsFile;
    vfs_->pAppData = this;
    vfs_->pNext = nullptr;
    vfs_->xOpen = Layer::open;
    vfs_->xDelete = Layer::remove;
    vfs_->xAccess = Layer::access;
    vfs_->xFullPathname = Layer::fullPathname;
    sqlite3_vfs_register(vfs_.get(), 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(vfs_.get());
    sqlite3_vfs_register(system_, 1);
}

void FaultyDisk::resetCounts() {
    writes_ = 0;
    syncs_ = 0;
}

void FaultyDisk::failAtWrite(long n) {
    armed_ = Armed::Fail;
    at_ = writes_ + n;
    struck_ = false;
}

void FaultyDisk::killAtWrite(long n) {
    armed_ = Armed::Kill;
    at_ = writes_ + n;
    struck_ = false;
}

void FaultyDisk::cutAtSync(long n) {
    armed_ = Armed::Cut;
    at_ = syncs_ + n;
    struck_ = false;
}

bool FaultyDisk::admitWrite(int& code) {
    code = SQLITE_IOERR_WRITE;
    if (dead_) {
        return false;
    }
    ++writes_;
    if (writes_ == at_ && (armed_ == Armed::Kill || armed_ == Armed::Fail)) {
        struck_ = true;
        dead_ = armed_ == Armed::Kill;
        return false;
    }
    return true;
}

FaultyDisk::Tracked* FaultyDisk::track(const std::string& path) {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    if (!identity(path, device, inode)) {
        return nullptr;
    }
    auto it = files_.find(path);
    if (it != files_.end() && it->second.device == device && it->second.inode == inode) {
        return &it->second;
    }
    // First seen (or a new file under a known name): what it holds now counts as on the disk.
    Tracked& t = files_[path];
    t = Tracked{device, inode, contentOf(path), {}};
    return &t;
}

void FaultyDisk::restart(std::optional<std::uint32_t> keepSeed) {
    rolledBack_ = 0;
    if (powerLost_) {
        std::mt19937 random(keepSeed.value_or(0));
        for (auto& [path, t] : files_) {
            std::uint64_t device = 0;
            std::uint64_t inode = 0;
            // A file renamed or removed since is not at this name any more.
            if (!identity(path, device, inode) || device != t.device || inode != t.inode) {
                continue;
            }
            std::string content = t.durable;
            if (keepSeed) {
                for (const Change& change : t.unsynced) {
                    if ((random() & 1u) != 0) {
                        Layer::apply(content, change);
                    }
                }
            }
            if (content != contentOf(path)) {
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(content.data(), static_cast<std::streamsize>(content.size()));
                ++rolledBack_;
            }
        }
    }
    files_.clear();
    armed_ = Armed::None;
    at_ = 0;
    struck_ = dead_ = powerLost_ = false;
    resetCounts();
}

} // namespace durability
