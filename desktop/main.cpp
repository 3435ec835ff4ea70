// The desktop player's main: the command line parsed, then a run or a replay.
#include "desktop/CommandLine.h"
#include "desktop/DesktopPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine::Result parsed = CommandLine::parse(args);
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "coincascade: %s\n", error->c_str());
        return 2;
    }
    PlayerOptions& options = std::get<PlayerOptions>(parsed);
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("coincascade %s\n", DesktopPlayer::version());
        return 0;
    }
    DesktopPlayer::setProcessDefaults();
    if (options.replay.empty()) {
        DesktopPlayer player(std::move(options));
        return player.start() ? player.run() : 1;
    }
    // A replay runs with the recording's options, the ones given with --replay added after them.
    std::string error;
    std::optional<Recording> recording = Recording::load(options.replay, error);
    if (!recording) {
        std::fprintf(stderr, "coincascade: %s\n", error.c_str());
        return 1;
    }
    if (!recording->complete) {
        std::fprintf(
            stderr, "coincascade: %s stops before its end (its player was stopped): replaying its %d steps\n",
            options.replay.c_str(), recording->steps);
    }
    CommandLine::Result replayed = CommandLine::parseReplay(recording->args, args);
    if (const std::string* bad = std::get_if<std::string>(&replayed)) {
        std::fprintf(stderr, "coincascade: the recording's options: %s\n", bad->c_str());
        return 1;
    }
    DesktopPlayer player(std::move(std::get<PlayerOptions>(replayed)), std::move(*recording));
    return player.start() ? player.run() : 1;
}
