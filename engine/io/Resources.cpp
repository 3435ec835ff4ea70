// The game data's reader: search places (folders and zip archives) mounted in PhysicsFS, and file reads.
#include "engine/io/Resources.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <physfs.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace engine {

namespace {

// A search place as PhysicsFS holds it: mounted at a point of its own ("m3"), so that each is
// searched in our order and an archive's data can sit below its root (`prefix` "m3/assets/").
struct Mount {
    std::string given;
    std::string real; // as PhysicsFS was given it
    std::string point;
    std::string prefix;
};

struct State {
    std::mutex mutex;
    std::vector<Mount> mounts;
    std::vector<std::string> given;
    std::vector<std::string>* foundLog = nullptr;
    int nextPoint = 0;
};

State& state() {
    static State s;
    return s;
}

const char* physfsError() {
    return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

bool startPhysfs() {
    static const bool started = [] {
        if (PHYSFS_isInit() == 0 && PHYSFS_init(nullptr) == 0) {
            Log::write(Log::Level::Error, std::string("resources: cannot start PhysicsFS: ") + physfsError());
            return false;
        }
        // A checkout or a test may link the data's files into a folder.
        PHYSFS_permitSymbolicLinks(1);
        return true;
    }();
    return started;
}

bool isRegularFile(const char* where) {
    PHYSFS_Stat st{};
    // PhysicsFS tells a link in a folder as a link, not what it points to (it opens it all the
    // same): taken for a file, a link to anything else fails when it is read.
    return PHYSFS_stat(where, &st) != 0 &&
           (st.filetype == PHYSFS_FILETYPE_REGULAR || st.filetype == PHYSFS_FILETYPE_SYMLINK);
}

bool isAbsolute(std::string_view name) {
    return !name.empty() && name.front() == '/';
}

std::optional<std::vector<std::uint8_t>> readWhole(PHYSFS_File* file) {
    if (file == nullptr) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    if (length >= 0) {
        std::vector<std::uint8_t> all(static_cast<std::size_t>(length));
        // A broken entry of an archive (bad compressed data, cut short) reads short or fails.
        if (PHYSFS_readBytes(file, all.data(), all.size()) == length) {
            bytes = std::move(all);
        }
    }
    PHYSFS_close(file);
    return bytes;
}

// An archive's file for PhysicsFS, read through a buffer: its own file reading asks the system
// for every field of the archive's table of entries (a few bytes each, thousands of calls for the
// game's data, which made mounting slower than reading every file of the startup), and for an
// entry's bytes in the reads the decoders make. Each entry opened gets a copy of its own (the
// file opened again), so no two threads ever share one.
struct ArchiveFile {
    static constexpr std::size_t kBuffer = 4096;
    std::string path;
    int fd = -1;
    PHYSFS_uint64 length = 0;
    PHYSFS_uint64 position = 0;
    std::vector<std::uint8_t> buffer;
    PHYSFS_uint64 bufferAt = 0; // where in the file the buffer's bytes begin
};

ArchiveFile& archiveOf(PHYSFS_Io* io) {
    return *static_cast<ArchiveFile*>(io->opaque);
}

bool readAt(int fd, std::uint8_t* into, std::size_t count, PHYSFS_uint64 at, std::size_t& got) {
    got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, into + got, count - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

PHYSFS_sint64 archiveRead(PHYSFS_Io* io, void* into, PHYSFS_uint64 len) {
    ArchiveFile& file = archiveOf(io);
    auto* out = static_cast<std::uint8_t*>(into);
    const PHYSFS_uint64 left = file.position < file.length ? file.length - file.position : 0;
    std::size_t wanted = static_cast<std::size_t>(std::min(len, left));
    std::size_t done = 0;
    while (done < wanted) {
        const PHYSFS_uint64 at = file.position;
        if (at >= file.bufferAt && at < file.bufferAt + file.buffer.size()) {
            const std::size_t offset = static_cast<std::size_t>(at - file.bufferAt);
            const std::size_t n = std::min(wanted - done, file.buffer.size() - offset);
            std::memcpy(out + done, file.buffer.data() + offset, n);
            done += n;
            file.position += n;
            continue;
        }
        std::size_t got = 0;
        if (wanted - done >= ArchiveFile::kBuffer) {
            // A large read goes straight into the caller's memory.
            if (!readAt(file.fd, out + done, wanted - done, at, got)) {
                PHYSFS_setErrorCode(PHYSFS_ERR_IO);
                return done > 0 ? static_cast<PHYSFS_sint64>(done) : -1;
            }
            done += got;
            file.position += got;
            break;
        }
        file.buffer.resize(ArchiveFile::kBuffer);
        if (!readAt(file.fd, file.buffer.data(), file.buffer.size(), at, got)) {
            file.buffer.clear();
            PHYSFS_setErrorCode(PHYSFS_ERR_IO);
            return done > 0 ? static_cast<PHYSFS_sint64>(done) : -1;
        }
        file.buffer.resize(got);
        file.bufferAt = at;
        if (got == 0) {
            break;
        }
    }
    return static_cast<PHYSFS_sint64>(done);
}

PHYSFS_sint64 archiveWrite(PHYSFS_Io*, const void*, PHYSFS_uint64) {
    PHYSFS_setErrorCode(PHYSFS_ERR_READ_ONLY);
    return -1;
}

int archiveSeek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    ArchiveFile& file = archiveOf(io);
    if (offset > file.length) {
        PHYSFS_setErrorCode(PHYSFS_ERR_PAST_EOF);
        return 0;
    }
    file.position = offset;
    return 1;
}

PHYSFS_sint64 archiveTell(PHYSFS_Io* io) {
    return static_cast<PHYSFS_sint64>(archiveOf(io).position);
}

PHYSFS_sint64 archiveLength(PHYSFS_Io* io) {
    return static_cast<PHYSFS_sint64>(archiveOf(io).length);
}

int archiveFlush(PHYSFS_Io*) {
    return 1;
}

void archiveDestroy(PHYSFS_Io* io) {
    ArchiveFile* file = &archiveOf(io);
    ::close(file->fd);
    delete file;
    delete io;
}

PHYSFS_Io* archiveIo(ArchiveFile* file);

PHYSFS_Io* archiveDuplicate(PHYSFS_Io* io) {
    const ArchiveFile& original = archiveOf(io);
    const int fd = ::open(original.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        PHYSFS_setErrorCode(PHYSFS_ERR_IO);
        return nullptr;
    }
    return archiveIo(new ArchiveFile{original.path, fd, original.length, 0, {}, 0});
}

PHYSFS_Io* archiveIo(ArchiveFile* file) {
    return new PHYSFS_Io{0,           file,          archiveRead,      archiveWrite, archiveSeek,
                         archiveTell, archiveLength, archiveDuplicate, archiveFlush, archiveDestroy};
}

// Null when `path` cannot be opened as a file.
PHYSFS_Io* openArchiveFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return nullptr;
    }
    return archiveIo(new ArchiveFile{path, fd, static_cast<PHYSFS_uint64>(info.st_size), 0, {}, 0});
}

// An SDL stream over an open PhysicsFS file, so SDL_mixer and SDL_ttf read an archive's entry as
// they read a file: as they need it, seeking where they ask.
PHYSFS_File* fileOf(SDL_RWops* rw) {
    return static_cast<PHYSFS_File*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL streamSize(SDL_RWops* rw) {
    return PHYSFS_fileLength(fileOf(rw));
}

Sint64 SDLCALL streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    PHYSFS_File* file = fileOf(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? PHYSFS_tell(file)
                                                : PHYSFS_fileLength(file);
    const Sint64 to = base + offset;
    if (base < 0 || to < 0 || PHYSFS_seek(file, static_cast<PHYSFS_uint64>(to)) == 0) {
        return SDL_SetError("resources: cannot seek: %s", physfsError());
    }
    return to;
}

size_t SDLCALL streamRead(SDL_RWops* rw, void* into, size_t size, size_t count) {
    if (size == 0 || count == 0) {
        return 0;
    }
    const PHYSFS_sint64 got = PHYSFS_readBytes(fileOf(rw), into, size * count);
    if (got < 0) {
        SDL_SetError("resources: cannot read: %s", physfsError());
        return 0;
    }
    return static_cast<size_t>(got) / size;
}

size_t SDLCALL streamWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("resources: the game data is read only");
    return 0;
}

int SDLCALL streamClose(SDL_RWops* rw) {
    const int closed = PHYSFS_close(fileOf(rw));
    SDL_FreeRW(rw);
    return closed != 0 ? 0 : -1;
}

} // namespace

bool Resources::addSearchPath(std::string place) {
    if (!startPhysfs()) {
        return false;
    }
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // PhysicsFS mounts a place once: the same one added again is searched where it was mounted.
    for (const Mount& mount : s.mounts) {
        if (mount.given == place) {
            s.mounts.push_back(mount);
            s.given.push_back(std::move(place));
            return true;
        }
    }
    std::error_code error;
    const std::string real = std::filesystem::absolute(place, error).lexically_normal().string();
    // Built up rather than with "m" + ...: GCC 12 at -O3 takes the operator's copy for an
    // overlapping one (-Wrestrict).
    std::string point = std::to_string(s.nextPoint++);
    point.insert(0, 1, 'm');
    Mount mount{place, real, std::move(point), {}};
    const bool folder = !error && std::filesystem::is_directory(real, error);
    PHYSFS_Io* archive = folder || error ? nullptr : openArchiveFile(real);
    const bool mounted = folder ? PHYSFS_mount(real.c_str(), mount.point.c_str(), 1) != 0
                         : archive != nullptr && PHYSFS_mountIo(archive, real.c_str(), mount.point.c_str(), 1) != 0;
    if (!mounted) {
        std::string why = "no such file";
        if (error) {
            why = error.message();
        } else if (archive != nullptr || folder) {
            why = physfsError();
        }
        Log::write(Log::Level::Error,
                   "resources: cannot read " + place + " as a folder or a zip archive: " + why);
        if (archive != nullptr) {
            archive->destroy(archive);
        }
        return false;
    }
    mount.prefix = mount.point + "/";
    PHYSFS_Stat st{};
    const std::string assets = mount.point + "/assets";
    if (!folder && PHYSFS_stat(assets.c_str(), &st) != 0 && st.filetype == PHYSFS_FILETYPE_DIRECTORY) {
        mount.prefix = assets + "/";
    }
    s.mounts.push_back(std::move(mount));
    s.given.push_back(std::move(place));
    return true;
}

void Resources::clearSearchPaths() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const Mount& mount : s.mounts) {
        // Fails for a place already unmounted (added twice) or with a file still open in it,
        // which then stays mounted where nothing searches it.
        PHYSFS_unmount(mount.real.c_str());
    }
    s.mounts.clear();
    s.given.clear();
}

const std::vector<std::string>& Resources::searchPaths() {
    return state().given;
}

std::string Resources::locate(std::string_view name) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::string where;
    if (isAbsolute(name)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::path(std::string(name)), error)) {
            where = name;
        }
    } else if (!name.empty()) {
        for (const Mount& mount : s.mounts) {
            std::string candidate = mount.prefix;
            candidate += name;
            // PhysicsFS refuses names that climb or carry a drive or a backslash.
            if (isRegularFile(candidate.c_str())) {
                where = std::move(candidate);
                break;
            }
        }
    }
    if (!where.empty() && s.foundLog != nullptr) {
        s.foundLog->emplace_back(name);
    }
    return where;
}

void Resources::logFoundNames(std::vector<std::string>* log) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.foundLog = log;
}

bool Resources::exists(std::string_view name) {
    return !locate(name).empty();
}

std::optional<std::vector<std::uint8_t>> Resources::readBytes(std::string_view name) {
    const std::string where = locate(name);
    return where.empty() ? std::nullopt : readLocated(where);
}

std::optional<std::vector<std::uint8_t>> Resources::readLocated(const std::string& where) {
    if (isAbsolute(where)) {
        return readPath(where);
    }
    return where.empty() ? std::nullopt : readWhole(PHYSFS_openRead(where.c_str()));
}

SDL_RWops* Resources::openLocated(const std::string& where) {
    if (where.empty()) {
        return nullptr;
    }
    if (isAbsolute(where)) {
        return SDL_RWFromFile(where.c_str(), "rb");
    }
    PHYSFS_File* file = PHYSFS_openRead(where.c_str());
    if (file == nullptr) {
        SDL_SetError("resources: cannot open %s: %s", where.c_str(), physfsError());
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        PHYSFS_close(file);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->hidden.unknown.data1 = file;
    return rw;
}

std::optional<std::vector<std::uint8_t>> Resources::readPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // In one read where the file tells its size (a character at a time took a millisecond for a
    // picture of 180 KB), then whatever is left: a file still growing, or one with no size.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::vector<std::uint8_t> bytes(error ? 0 : static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    char chunk[16384];
    while (in.read(chunk, sizeof chunk), in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    return bytes;
}

std::optional<std::string> Resources::readText(std::string_view name) {
    auto bytes = readBytes(name);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> Resources::confinedName(std::string_view root, std::string_view folder,
                                                   std::string_view path) {
    namespace fs = std::filesystem;
    const fs::path named{std::string(path)};
    if (named.is_absolute() || named.has_root_name() || named.has_root_directory()) {
        return std::nullopt;
    }
    const fs::path joined = (fs::path(std::string(folder)) / named).lexically_normal();
    // The part below the root must not begin by going up.
    const fs::path below = root.empty() ? joined : joined.lexically_relative(fs::path(std::string(root)));
    if (below.empty() || *below.begin() == "..") {
        return std::nullopt;
    }
    return joined.generic_string();
}

} // namespace engine
