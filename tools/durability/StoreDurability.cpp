// Kills a writer of the settings store with SIGKILL at random moments and checks, after each
// kill, that every value the store acknowledged (a setter that returned true) is in the file and
// that the file opens clean (no corruption, nothing moved aside).
//
//   store_durability [--kills N] [--seed S] [--dir FOLDER] [--max-delay-ms M]
//
// The writer is a child process: it sets rising values under a handful of keys (now and then a
// flush, as the game's setters do) and, after each setter that returned true, writes the key and
// value down a pipe. The parent reads those acknowledgements, kills the child after a random
// delay, then opens the store itself. Exit status 0 when every kill passed, 1 otherwise.
#include "engine/io/SettingsStore.h"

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

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 12;

struct Options {
    int kills = 50;
    unsigned seed = 1;
    int maxDelayMs = 40;
    fs::path dir;
};

// The child: writes until it is killed. Values are generation * 1e6 + counter, so every value
// written later under a key is larger than every earlier one, across kills too.
[[noreturn]] void writer(const std::string& path, int generation, int ackFd) {
    engine::SettingsStore store(path);
    std::int64_t counter = 0;
    for (;;) {
        ++counter;
        const std::string key = "key_" + std::to_string(counter % kKeys);
        const std::int64_t value = static_cast<std::int64_t>(generation) * 1'000'000 + counter;
        if (store.setInt64(key, value)) {
            char line[64];
            const int n =
                std::snprintf(line, sizeof line, "%s %lld\n", key.c_str(), static_cast<long long>(value));
            if (write(ackFd, line, static_cast<std::size_t>(n)) != n) {
                _exit(3);
            }
        }
        if (counter % 7 == 0) {
            store.flush();
        }
    }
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
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        if (arg == "--kills") {
            o.kills = std::atoi(value);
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
    return o.kills > 0 && o.maxDelayMs > 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: store_durability [--kills N] [--seed S] [--dir FOLDER] [--max-delay-ms M]\n");
        return 2;
    }
    const bool ownDir = o.dir.empty();
    if (ownDir) {
        o.dir = fs::temp_directory_path() / ("store-durability-" + std::to_string(getpid()));
    }
    fs::remove_all(o.dir);
    fs::create_directories(o.dir);
    const std::string path = (o.dir / "settings.db").string();
    std::mt19937 random(o.seed);
    std::uniform_int_distribution<int> delay(1, o.maxDelayMs);

    std::map<std::string, std::int64_t> acked; // the last acknowledged value of each key, all runs
    long long acknowledgements = 0;
    int lost = 0;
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

        engine::SettingsStore check(path);
        if (!check.movedAsidePath().empty() || check.status() != engine::SettingsStore::Status::Ok) {
            ++corrupt;
            std::fprintf(stderr, "kill %d: the store did not open clean (%s)\n", kill,
                         check.movedAsidePath().empty() ? engine::SettingsStore::describe(check.status())
                                                        : "moved aside as corrupt");
        }
        for (const auto& [key, value] : acked) {
            const std::int64_t stored = check.getInt64(key, -1);
            if (stored < value) {
                ++lost;
                std::fprintf(stderr, "kill %d: %s holds %lld, but %lld was acknowledged\n", kill, key.c_str(),
                             static_cast<long long>(stored), static_cast<long long>(value));
            }
        }
    }
    std::printf("store_durability: %d kills, %lld writes acknowledged, %d acknowledged writes lost, "
                "%d stores not clean\n",
                o.kills, acknowledgements, lost, corrupt);
    if (ownDir) {
        fs::remove_all(o.dir);
    }
    return lost == 0 && corrupt == 0 ? 0 : 1;
}
