#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

/// Opens web links and mail drafts with the desktop's URL opener (`xdg-open` by default).
///
/// The opener is started directly with an argument vector {program, url} (posix_spawnp), never
/// through a shell, so nothing in a URL is ever read as a command. Only secure web links
/// (`isAllowedWebLink`) and mailto: drafts are opened; anything else is refused before a process
/// is started. Started openers are collected by `reap()` (call it once a frame) so none is left
/// behind as a zombie.
class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    virtual ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// True for "https://" (any letter case) followed by a host name, with no spaces, control
    /// characters or backslashes anywhere.
    static bool isAllowedWebLink(std::string_view url);
    /// A mailto: URL with the recipient, subject and body percent-encoded as UTF-8 (the recipient
    /// keeps its '@'). Null pointers count as empty fields.
    static std::string mailtoUrl(const char* to, const char* subject, const char* body);

    /// Starts the opener for an allowed web link or a mailto: URL. False when the URL is refused or
    /// the opener could not be started.
    bool open(std::string_view url);

    /// Waits for nothing: collects openers that have finished.
    void reap();
    /// Waits until every started opener has finished.
    void waitAll();

    const std::string& program() const { return program_; }

protected:
    /// Starts `argv[0]` (looked up in PATH) with exactly these arguments; false when it cannot.
    virtual bool launch(const std::vector<std::string>& argv);

private:
    std::string program_;
    std::vector<pid_t> children_;
};
