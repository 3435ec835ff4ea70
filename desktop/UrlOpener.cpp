// Opening web links and mail drafts with the desktop's URL opener, started without a shell.
#include "desktop/UrlOpener.h"

#include "engine/base/PercentEncoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Spaces, control characters and backslashes have no place in a link we hand on; refusing them
// keeps a link from looking like something else to the program that opens it.
bool hasUnsafeCharacter(std::string_view url) {
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f || c == '\\') {
            return true;
        }
    }
    return false;
}

} // namespace

UrlOpener::~UrlOpener() {
    waitAll();
}

bool UrlOpener::isAllowedWebLink(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (!startsWithNoCase(url, scheme) || hasUnsafeCharacter(url)) {
        return false;
    }
    std::string_view rest = url.substr(scheme.size());
    std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.find('@') == std::string_view::npos;
}

std::string UrlOpener::mailtoUrl(const char* to, const char* subject, const char* body) {
    auto text = [](const char* s) { return std::string_view(s != nullptr ? s : ""); };
    return "mailto:" + engine::percentEncoded(text(to), "@") +
           "?subject=" + engine::percentEncoded(text(subject)) +
           "&body=" + engine::percentEncoded(text(body));
}

bool UrlOpener::open(std::string_view url) {
    bool mail = startsWithNoCase(url, "mailto:") && !hasUnsafeCharacter(url);
    if (!mail && !isAllowedWebLink(url)) {
        return false;
    }
    return launch({program_, std::string(url)});
}

bool UrlOpener::launch(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        std::fprintf(stderr, "could not start %s: %s\n", args[0], std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::reap() {
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void UrlOpener::waitAll() {
    for (pid_t pid : children_) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}
