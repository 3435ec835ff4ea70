#include "desktop/CommandLine.h"
#include "desktop/DesktopPlayer.h"

#include <cstdio>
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
    DesktopPlayer player(std::move(options));
    if (!player.start()) {
        return 1;
    }
    return player.run();
}
