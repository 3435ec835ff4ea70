#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

/// One scripted input of a headless run, in design points, happening at the start of a frame.
struct ScriptedInput {
    enum class Kind { Tap, Swipe, Back, Ad, Resize };
    Kind kind = Kind::Tap;
    /// Frame number (0 = the first frame run) at which the input starts.
    int frame = 0;
    engine::Vec2 from;
    /// Where a swipe ends; a tap's press and release are both at `from`.
    engine::Vec2 to;
    /// The ad placeholder an Ad input asks the host for, as the game would: "banner", "rectangle",
    /// "interstitial", "video" or "leaderboard".
    std::string ad;
    /// The frame size in pixels a Resize input gives the window (or the headless frame).
    std::pair<int, int> size{0, 0};
};

/// Everything the desktop player's command line can set. Unset optionals mean "the default".
struct PlayerOptions {
    /// Frame (window) size in pixels; unset: a phone shape fitted to the screen.
    std::optional<std::pair<int, int>> size;
    /// "ja" or "en"; empty: the device's language from the locale.
    std::string language;
    /// Folder of the settings store; empty: the XDG data folder.
    std::string dataDir;
    /// Folder of the game data; empty: found from the executable's location.
    std::string resources;

    bool headless = false;
    /// Frames to run: a headless run steps this many (default kHeadlessFrames); a window closes
    /// after this many when given.
    std::optional<int> frames;
    static constexpr int kHeadlessFrames = 120;
    /// PNG written after the last headless frame (or when a window closes); empty: none.
    std::string screenshot;
    /// Every this many frames the scene's state hash is printed ("trace: frame F scene H"), and
    /// the store's values at the end ("trace: store KEY=VALUE"); unset: nothing.
    std::optional<int> trace;
    std::optional<std::uint32_t> seed;
    /// Seconds since 1970 the engine clock is set to.
    std::optional<std::int64_t> time;
    std::vector<ScriptedInput> inputs;

    /// The screen opened directly: "" (the app's own launch) or a name of the scene catalogue.
    std::string scene;
    /// The menu's mode 0, 4 or 5 (opens the menu directly).
    std::optional<int> menuMode;
    /// Puzzle mode 0..2 and items 0..7 for the puzzle board (either opens the board directly).
    std::optional<int> mode;
    std::vector<int> items;
    /// A round's score, coins and longest combo, for the result screens.
    int score = 0;
    int coins = 0;
    int maxCombo = 0;
    /// The action stage 1..15 (`--scene action`, `--scene action-result`).
    int stage = 1;
    /// The bot that plays the round on screen: "" (none), a bot of the bot catalogue ("random",
    /// "greedy": the puzzle) or "runner" (the action stage).
    std::string bot;

    /// Two capital letters; empty: from the locale.
    std::string country;
    /// The platform the engine's device reports ("android" or "ios"); empty: the engine's default.
    std::string platform;
    /// Remote configuration values (kind, text) delivered after the game asks for them.
    std::vector<std::pair<int, std::string>> remote;
    /// Package identifiers of sibling apps that count as installed.
    std::vector<std::string> installed;

    /// A window that fills the screen (F11 toggles it).
    bool fullscreen = false;
    /// File the run's inputs are recorded to; empty: none.
    std::string record;
    /// Recording played back instead of live input; empty: none.
    std::string replay;

    bool help = false;
    bool version = false;
    /// The arguments as given that a recording may carry (CommandLine::recordable): what a
    /// recording replays.
    std::vector<std::string> args;
};

/// The desktop player's command line: `--name value` or `--name=value`, flags (`--headless`), and
/// `--back@F`. Every option is one row of the table in CommandLine.cpp, which also writes the help.
/// Every error is one line that names the option and the value.
class CommandLine {
public:
    using Result = std::variant<PlayerOptions, std::string>;
    /// Whose arguments these are: the user's own, or a recording's (someone else's, which may
    /// carry only the options that shape the game).
    enum class Source { User, Recording };

    /// Parses the arguments after the program name. A recording's arguments naming an option
    /// that is not `recordable` are refused with a line naming it.
    static Result parse(const std::vector<std::string>& args, Source source = Source::User);
    /// The options of a replay: a recording's arguments (refused as parse() refuses them from a
    /// recording), then the user's own added after them. Where the store lives, what is written
    /// and how far the replay runs (--frames) are the user's alone to say.
    static Result parseReplay(const std::vector<std::string>& recorded, const std::vector<std::string>& user);
    /// Whether a recording may carry the option `name` ("--size"): what shapes the game (size,
    /// language, scene and its arguments, seed, clock, country, platform, remote values,
    /// installed apps, bot, frames, scripted input), never a file or folder, --record, --replay,
    /// --help or --version.
    static bool recordable(std::string_view name);
    /// What --time accepts, as its error words it.
    static std::string timeRange();
    /// The help text: one line per option (continued lines indented), then the keys.
    static std::string usage();
};
