#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

/// What a piece of work did in a process of its own.
struct ChildRun {
    bool exitedCleanly = false; ///< returned, rather than crashing or being killed
    long peakKiB = 0;           ///< the kernel's largest resident set of that process
    std::string stderrText;     ///< everything it wrote on stderr
};

/// Runs `work` in a forked child and reports its peak memory, as the kernel counted it, and its
/// stderr: the honest measure of what one reader asks for, since the child starts from this
/// process's pages (so the figure is an upper bound on the reader's own share).
template <typename Work> ChildRun inChild(Work work) {
    const std::filesystem::path errors =
        std::filesystem::temp_directory_path() / ("child-peak-" + std::to_string(::getpid()) + ".txt");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::freopen(errors.c_str(), "w", stderr) == nullptr) {
            ::_exit(3);
        }
        work();
        std::fflush(nullptr);
        ::_exit(0);
    }
    ChildRun run;
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peakKiB = usage.ru_maxrss;
    }
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    run.stderrText = text.str();
    std::filesystem::remove(errors);
    return run;
}

/// The peak every oversized input must stay under. Under AddressSanitizer freed memory stays
/// resident in its quarantine (256 MiB by default) before it is reused, so that much more is
/// allowed there; the sanitizer's own count is not the game's.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakLimitKiB = (200 + 256) * 1024;
#else
constexpr long kPeakLimitKiB = 200 * 1024;
#endif

} // namespace testsupport
