// Kills a writer of the settings store with SIGKILL at random moments, or cuts its power at a
// random sync, and checks after each that every value the store acknowledged (a setter or a
// batch that returned true) is in the file, that a batch is there whole or not at all, and that
// the file opens clean (no corruption, nothing moved aside).
//
//   store_durability [--kills N | --cuts N] [--seed S] [--dir FOLDER] [--max-delay-ms M]
//                    [--max-sync K] [--keep-some]
//
// Kills: the writer is a child process: it sets rising values under a handful of keys (now and
// then a flush, as the game's setters do, and now and then three keys in one batch) and, after
// each write that returned true, writes the keys and values down a pipe. The parent reads those
// acknowledgements, kills the child after a random delay, then opens the store itself.
//
// Cuts: the same writer runs in this process over a file layer that cuts the power at a sync
// drawn from 1..K (FaultyDisk): that sync and everything after it never happen, and every write
// not synced before it is thrown away, as SQLite's own crash tests do; `--keep-some` keeps a
// random choice of them instead (a disk may write any of them back before the power goes). Then
// the store is opened again. Exit status 0 when every kill or cut passed, 1 otherwise.
#include "engine/io/SettingsStore.h"
#include "tools/durability/FaultyDisk.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 12;
constexpr int kMaxWritesBeforeCut = 20'000;
// Keys always written together, in one batch: after any kill or cut they hold one value.
constexpr const char* kGroup[] = {"group_level", "group_purse", "group_record"};

struct Options {
    int kills = 0;
    int cuts = 0;
    unsigned seed = 1;
    int maxDelayMs = 40;
    int maxSync = 40;
    bool keepSome = false;
    fs::path dir;
};

using Acks = std::vector<std::pair<std::string, std::int64_t>>;

// One write of the writer: a single key, or every fifth time the group in one batch. Values are
// generation * 1e6 + counter, so every value written later under a key is larger than every
// earlier one, across kills too. What the store acknowledged is added to `acked`.
void writeOnce(engine::SettingsStore& store, int generation, std::int64_t counter, Acks& acked) {
    const std::int64_t value = static_cast<std::int64_t>(generation) * 1'000'000 + counter;
    if (counter % 5 == 0) {
        engine::SettingsStore::Batch batch(store);
        for (const char* key : kGroup) {
            store.setInt64(key, value);
        }
        if (batch.end()) {
            for (const char* key : kGroup) {
                acked.emplace_back(key, value);
            }
        }
    } else {
        const std::string key = "key_" + std::to_string(counter % kKeys);
        if (store.setInt64(key, value)) {
            acked.emplace_back(key, value);
        }
    }
    if (counter % 7 == 0) {
        store.flush();
    }
}

// The child: writes until it is killed.
[[noreturn]] void writer(const std::string& path, int generation, int ackFd) {
    engine::SettingsStore store(path);
    Acks acked;
    for (std::int64_t counter = 1;; ++counter) {
        acked.clear();
        writeOnce(store, generation, counter, acked);
        for (const auto& [key, value] : acked) {
            char line[64];
            const int n =
                std::snprintf(line, sizeof line, "%s %lld\n", key.c_str(), static_cast<long long>(value));
            if (write(ackFd, line, static_cast<std::size_t>(n)) != n) {
                _exit(3);
            }
        }
    }
}

// What a reopened store holds against what was acknowledged: counts the acknowledged values lost
// and groups not whole, saying each on stderr; gives whether the store opened clean.
bool check(const std::string& path, const char* what, int n, const std::map<std::string, std::int64_t>& acked,
           int& lost, int& torn) {
    engine::SettingsStore store(path);
    const bool clean = store.movedAsidePath().empty() && store.status() == engine::SettingsStore::Status::Ok;
    if (!clean) {
        std::fprintf(stderr, "%s %d: the store did not open clean (%s)\n", what, n,
                     store.movedAsidePath().empty() ? engine::SettingsStore::describe(store.status())
                                                    : store.movedAsideReason().c_str());
    }
    for (const auto& [key, value] : acked) {
        const std::int64_t stored = store.getInt64(key, -1);
        if (stored < value) {
            ++lost;
            std::fprintf(stderr, "%s %d: %s holds %lld, but %lld was acknowledged\n", what, n, key.c_str(),
                         static_cast<long long>(stored), static_cast<long long>(value));
        }
    }
    const std::int64_t first = store.getInt64(kGroup[0], -1);
    for (const char* key : kGroup) {
        if (store.getInt64(key, -1) != first) {
            ++torn;
            std::fprintf(stderr, "%s %d: the batch is not whole: %s holds %lld, %s %lld\n", what, n,
                         kGroup[0], static_cast<long long>(first), key,
                         static_cast<long long>(store.getInt64(key, -1)));
            break;
        }
    }
    return clean;
}

// Sends stderr to nowhere while it lives: a store whose disk has gone says so on every write.
class Quiet {
public:
    Quiet() : saved_(dup(2)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(null, 2);
        close(null);
    }
    ~Quiet() {
        dup2(saved_, 2);
        close(saved_);
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int saved_;
};

int runCuts(const Options& o, const std::string& path) {
    std::mt19937 random(o.seed);
    std::uniform_int_distribution<long> syncAt(1, o.maxSync);
    std::map<std::string, std::int64_t> acked;
    long long acknowledgements = 0;
    int lost = 0;
    int torn = 0;
    int unclean = 0;
    int cutsLosingWrites = 0;
    int neverCut = 0;
    for (int cut = 1; cut <= o.cuts; ++cut) {
        int rolledBack = 0;
        {
            durability::FaultyDisk disk;
            disk.cutAtSync(syncAt(random));
            Acks thisRun;
            {
                Quiet quiet;
                engine::SettingsStore store(path);
                // A store that never syncs would never meet its cut.
                for (std::int64_t counter = 1; !disk.struck() && counter <= kMaxWritesBeforeCut; ++counter) {
                    writeOnce(store, cut, counter, thisRun);
                }
            }
            if (!disk.struck()) {
                ++neverCut;
                std::fprintf(stderr, "cut %d: %d writes made fewer syncs than the cut waited for\n", cut,
                             kMaxWritesBeforeCut);
            }
            disk.restart(o.keepSome ? std::optional<std::uint32_t>(random()) : std::nullopt);
            rolledBack = disk.filesRolledBack();
            acknowledgements += static_cast<long long>(thisRun.size());
            for (const auto& [key, value] : thisRun) {
                acked[key] = value;
            }
        }
        cutsLosingWrites += rolledBack > 0 ? 1 : 0;
        unclean += check(path, "cut", cut, acked, lost, torn) ? 0 : 1;
    }
    std::printf("store_durability: %d power cuts (each at a sync drawn from 1..%d, unsynced writes %s), "
                "%lld writes acknowledged, %d cuts threw unsynced writes away, %d acknowledged writes lost, "
                "%d batches not whole, %d stores not clean\n",
                o.cuts, o.maxSync, o.keepSome ? "partly kept" : "all thrown away", acknowledgements,
                cutsLosingWrites, lost, torn, unclean);
    return lost == 0 && torn == 0 && unclean == 0 && neverCut == 0 ? 0 : 1;
}

// Reads whatever acknowledgements the pipe holds into `acked` (the last value per key); gives
// how many there were.
long long readAcks(int fd, std::string& pending, std::map<std::string, std::int64_t>& acked) {
    long long count = 0;
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
        pending.append(buf, static_cast<std::size_t>(n));
    }
    std::size_t start = 0;
    for (std::size_t nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n', start)) {
        const std::string line = pending.substr(start, nl - start);
        const std::size_t space = line.find(' ');
        acked[line.substr(0, space)] = std::stoll(line.substr(space + 1));
        start = nl + 1;
        ++count;
    }
    pending.erase(0, start);
    return count;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep-some") {
            o.keepSome = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        if (arg == "--kills") {
            o.kills = std::atoi(value);
        } else if (arg == "--cuts") {
            o.cuts = std::atoi(value);
        } else if (arg == "--max-sync") {
            o.maxSync = std::atoi(value);
        } else if (arg == "--seed") {
            o.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else if (arg == "--max-delay-ms") {
            o.maxDelayMs = std::atoi(value);
        } else if (arg == "--dir") {
            o.dir = value;
        } else {
            return false;
        }
    }
    if (o.kills == 0 && o.cuts == 0) {
        o.kills = 50;
    }
    return (o.kills > 0) != (o.cuts > 0) && o.kills >= 0 && o.cuts >= 0 && o.maxDelayMs > 0 && o.maxSync > 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: store_durability [--kills N | --cuts N] [--seed S] [--dir FOLDER] "
                             "[--max-delay-ms M] [--max-sync K] [--keep-some]\n");
        return 2;
    }
    const bool ownDir = o.dir.empty();
    if (ownDir) {
        o.dir = fs::temp_directory_path() / ("store-durability-" + std::to_string(getpid()));
    }
    fs::remove_all(o.dir);
    fs::create_directories(o.dir);
    const std::string path = (o.dir / "settings.db").string();
    if (o.cuts > 0) {
        const int status = runCuts(o, path);
        if (ownDir) {
            fs::remove_all(o.dir);
        }
        return status;
    }
    std::mt19937 random(o.seed);
    std::uniform_int_distribution<int> delay(1, o.maxDelayMs);

    std::map<std::string, std::int64_t> acked; // the last acknowledged value of each key, all runs
    long long acknowledgements = 0;
    int lost = 0;
    int torn = 0;
    int corrupt = 0;
    for (int kill = 1; kill <= o.kills; ++kill) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            return 1;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            writer(path, kill, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // What the child acknowledged before it died is all in the pipe now.
        std::string pending;
        std::map<std::string, std::int64_t> thisRun;
        acknowledgements += readAcks(fds[0], pending, thisRun);
        close(fds[0]);
        for (const auto& [key, value] : thisRun) {
            acked[key] = value;
        }
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::fprintf(stderr, "kill %d: the writer ended by itself (status %d)\n", kill, status);
            return 1;
        }
        corrupt += check(path, "kill", kill, acked, lost, torn) ? 0 : 1;
    }
    std::printf("store_durability: %d kills, %lld writes acknowledged, %d acknowledged writes lost, "
                "%d batches not whole, %d stores not clean\n",
                o.kills, acknowledgements, lost, torn, corrupt);
    if (ownDir) {
        fs::remove_all(o.dir);
    }
    return lost == 0 && torn == 0 && corrupt == 0 ? 0 : 1;
}
