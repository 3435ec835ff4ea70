// The desktop player's command line: each option parsed and checked, and the usage text.
#include "desktop/CommandLine.h"

#include "app/SceneCatalogue.h"
#include "bots/BotCatalogue.h"
#include "desktop/DesktopHost.h"
#include "engine/core/Clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>

namespace {

constexpr int kMaxItem = 7;
constexpr int kMaxMode = 2;
constexpr int kMaxStage = 15;
constexpr int kMaxFramePixels = 8192;

// Any failure inside one option's value becomes this, and parse() words the message.
struct BadValue {
    std::string expected;
};

template <typename T> std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

int intIn(std::string_view text, int low, int high, const char* expected) {
    std::optional<int> value = parseNumber<int>(text);
    if (!value || *value < low || *value > high) {
        throw BadValue{expected};
    }
    return *value;
}

engine::Vec2 point(std::string_view text) {
    std::vector<std::string_view> xy = split(text, ',');
    std::optional<float> x = xy.size() == 2 ? parseNumber<float>(xy[0]) : std::nullopt;
    std::optional<float> y = xy.size() == 2 ? parseNumber<float>(xy[1]) : std::nullopt;
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        throw BadValue{"a point X,Y in design points"};
    }
    return {*x, *y};
}

// "<what>@F": the part before the last '@' and the frame number after it.
std::pair<std::string_view, int> atFrame(std::string_view text, const char* expected) {
    std::size_t at = text.rfind('@');
    if (at == std::string_view::npos) {
        throw BadValue{expected};
    }
    return {text.substr(0, at),
            intIn(text.substr(at + 1), 0, std::numeric_limits<int>::max(), "a frame number >= 0 after '@'")};
}

ScriptedInput tap(std::string_view text) {
    auto [where, frame] = atFrame(text, "X,Y@FRAME");
    engine::Vec2 p = point(where);
    return {ScriptedInput::Kind::Tap, frame, p, p};
}

ScriptedInput swipe(std::string_view text) {
    auto [where, frame] = atFrame(text, "X1,Y1:X2,Y2@FRAME");
    std::vector<std::string_view> ends = split(where, ':');
    if (ends.size() != 2) {
        throw BadValue{"X1,Y1:X2,Y2@FRAME"};
    }
    return {ScriptedInput::Kind::Swipe, frame, point(ends[0]), point(ends[1])};
}

ScriptedInput ad(std::string_view text) {
    auto [what, frame] = atFrame(text, "KIND@FRAME");
    for (std::string_view kind : {"banner", "rectangle", "interstitial", "video", "leaderboard"}) {
        if (what == kind) {
            return {ScriptedInput::Kind::Ad, frame, {}, {}, std::string(what)};
        }
    }
    throw BadValue{"banner, rectangle, interstitial, video or leaderboard, then @FRAME"};
}

std::pair<int, int> frameSize(std::string_view text) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        throw BadValue{"WxH in pixels, e.g. 540x960"};
    }
    const char* expected = "WxH in pixels, each 16..8192";
    return {intIn(text.substr(0, x), 16, kMaxFramePixels, expected),
            intIn(text.substr(x + 1), 16, kMaxFramePixels, expected)};
}

ScriptedInput resize(std::string_view text) {
    auto [size, frame] = atFrame(text, "WxH@FRAME");
    ScriptedInput input{ScriptedInput::Kind::Resize, frame, {}, {}, {}};
    input.size = frameSize(size);
    return input;
}

std::vector<int> items(std::string_view text) {
    std::vector<int> list;
    if (text.empty()) {
        return list;
    }
    for (std::string_view part : split(text, ',')) {
        list.push_back(intIn(part, 0, kMaxItem, "item numbers 0..7 separated by commas"));
    }
    return list;
}

std::string country(std::string_view text) {
    std::string code = DesktopHost::countryCode(text);
    if (code.empty()) {
        throw BadValue{"a two-letter country code, e.g. JP"};
    }
    return code;
}

std::pair<int, std::string> remote(std::string_view text) {
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        throw BadValue{"KIND=VALUE with a whole-number kind"};
    }
    std::optional<int> kind = parseNumber<int>(text.substr(0, eq));
    if (!kind) {
        throw BadValue{"KIND=VALUE with a whole-number kind"};
    }
    return {*kind, std::string(text.substr(eq + 1))};
}

std::vector<std::string> installed(std::string_view text) {
    std::vector<std::string> ids;
    for (std::string_view part : split(text, ',')) {
        if (part.empty()) {
            throw BadValue{"package identifiers separated by commas"};
        }
        ids.emplace_back(part);
    }
    return ids;
}

std::string path(std::string_view text) {
    if (text.empty()) {
        throw BadValue{"a path"};
    }
    return std::string(text);
}

// "a, b or c" of the catalogue's scene names.
std::string sceneNames() {
    const std::vector<SceneEntry>& entries = sceneCatalogue();
    std::string names;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        names += i == 0 ? "" : i + 1 == entries.size() ? " or " : ", ";
        names += entries[i].name;
    }
    return names;
}

std::string scene(std::string_view text) {
    if (findCatalogueScene(text) == nullptr) {
        throw BadValue{sceneNames()};
    }
    return text == "app" ? std::string() : std::string(text);
}

// One option: its name, what its value looks like (empty for a flag, "@F" for a name glued to a
// frame number: --back@F), the help text (lines after the first are continued under it) and
// what it sets.
struct Option {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    void (*apply)(PlayerOptions&, std::string_view);
};

// Every option, in the order --help lists them. A new option is one row here.
const Option kOptions[] = {
    {"--size", "WxH", "frame (window) size in pixels (default: 540x960 fitted to the screen)",
     [](PlayerOptions& o, std::string_view v) { o.size = frameSize(v); }},
    {"--fullscreen", "", "a window filling the screen (F11 switches)",
     [](PlayerOptions& o, std::string_view) { o.fullscreen = true; }},
    {"--lang", "ja|en", "the device language (default: from the locale)",
     [](PlayerOptions& o, std::string_view v) {
         if (v != "ja" && v != "en") {
             throw BadValue{"ja or en"};
         }
         // Assigned from the literal: copying the view here is what GCC 12's -O3 restrict check
         // misreads inside std::string.
         o.language = v == "ja" ? "ja" : "en";
     }},
    {"--data-dir", "DIR",
     "folder of settings.db (default: $XDG_DATA_HOME/coincascade, else\n"
     "~/.local/share/coincascade; headless: a new temporary folder)",
     [](PlayerOptions& o, std::string_view v) { o.dataDir = path(v); }},
    {"--resources", "DIR|ZIP",
     "the game data: a folder, or a zip archive of it (the data at its\nroot or under assets/; "
     "default: a folder found from the executable)",
     [](PlayerOptions& o, std::string_view v) { o.resources = path(v); }},
    {"--scene", "NAME",
     "open one screen directly (default: app, the app's launch); NAME is\none of the scene catalogue's: app, "
     "sample, puzzle, ...",
     [](PlayerOptions& o, std::string_view v) { o.scene = scene(v); }},
    {"--mode", "N", "puzzle mode 0..2 (opens the puzzle board)",
     [](PlayerOptions& o, std::string_view v) { o.mode = intIn(v, 0, kMaxMode, "a mode 0..2"); }},
    {"--items", "I,J", "puzzle items 0..7 (opens the puzzle board)",
     [](PlayerOptions& o, std::string_view v) { o.items = items(v); }},
    {"--menu-mode", "0|4|5", "the menu: 0 main menu, 4 other games, 5 settings (opens the menu)",
     [](PlayerOptions& o, std::string_view v) {
         if (v != "0" && v != "4" && v != "5") {
             throw BadValue{"a menu mode 0, 4 or 5"};
         }
         o.menuMode = v[0] - '0';
     }},
    {"--score", "N", "the round's score the result screens show",
     [](PlayerOptions& o, std::string_view v) {
         o.score = intIn(v, 0, std::numeric_limits<int>::max(), "a whole number >= 0");
     }},
    {"--coins", "N", "the round's coins the result screens show",
     [](PlayerOptions& o, std::string_view v) {
         o.coins = intIn(v, 0, std::numeric_limits<int>::max(), "a whole number >= 0");
     }},
    {"--combo", "N", "the round's longest combo the puzzle result shows",
     [](PlayerOptions& o, std::string_view v) {
         o.maxCombo = intIn(v, 0, std::numeric_limits<int>::max(), "a whole number >= 0");
     }},
    {"--stage", "N", "the action stage 1..15 (with --scene action or action-result)",
     [](PlayerOptions& o, std::string_view v) { o.stage = intIn(v, 1, kMaxStage, "a stage 1..15"); }},
    {"--bot", "NAME",
     "a bot plays through the touch dispatch a finger uses: random or greedy\n(the puzzle round), runner "
     "(the action "
     "round, after choosing the buttons\non the how-to-play panel)",
     [](PlayerOptions& o, std::string_view v) {
         if (findBot(v) == nullptr) {
             throw BadValue{"a bot: random, greedy or runner"};
         }
         o.bot = v;
     }},
    {"--country", "XX", "the user's country (default: from LC_ALL or LANG, ja_JP.UTF-8 -> JP)",
     [](PlayerOptions& o, std::string_view v) { o.country = country(v); }},
    {"--platform", "NAME",
     "the device's platform: android (default) or ios, which takes the\n"
     "game's other branches (the tracking permission screen, texts)",
     [](PlayerOptions& o, std::string_view v) {
         if (v != "android" && v != "ios") {
             throw BadValue{"android or ios"};
         }
         o.platform = v;
     }},
    {"--remote", "KIND=VALUE",
     "a remote configuration value, delivered the frame after the game asks\n"
     "(repeatable; kind 1 the newest app's id, 2 its name)",
     [](PlayerOptions& o, std::string_view v) { o.remote.push_back(remote(v)); }},
    {"--installed", "ID,ID", "sibling apps that count as installed",
     [](PlayerOptions& o, std::string_view v) {
         for (std::string& id : installed(v)) {
             o.installed.push_back(std::move(id));
         }
     }},
    {"--headless", "", "no window and no display: exactly 1/60 s per frame, then exit",
     [](PlayerOptions& o, std::string_view) { o.headless = true; }},
    {"--frames", "N", "frames to run (headless default 120; a window closes after N if given)",
     [](PlayerOptions& o, std::string_view v) {
         o.frames = intIn(v, 1, std::numeric_limits<int>::max(), "a frame count >= 1");
     }},
    {"--screenshot", "FILE", "save the last frame as a PNG",
     [](PlayerOptions& o, std::string_view v) { o.screenshot = path(v); }},
    {"--trace", "N", "print a hash of the scene's state every N frames and the settings\n"
                      "store's values at the end (runs compared bit for bit)",
     [](PlayerOptions& o, std::string_view v) {
         o.trace = intIn(v, 1, std::numeric_limits<int>::max(), "a frame count >= 1");
     }},
    {"--seed", "S", "seed the random source",
     [](PlayerOptions& o, std::string_view v) {
         std::optional<std::uint32_t> seed = parseNumber<std::uint32_t>(v);
         if (!seed) {
             throw BadValue{"a whole number 0..4294967295"};
         }
         o.seed = seed;
     }},
    {"--time", "T", "set the clock (seconds since 1970; it then moves on one second per\n60 frames)",
     [](PlayerOptions& o, std::string_view v) {
         std::optional<std::int64_t> time = parseNumber<std::int64_t>(v);
         if (!time || *time < 0 || *time > engine::Clock::kLatest) {
             throw BadValue{CommandLine::timeRange()};
         }
         o.time = time;
     }},
    {"--tap", "X,Y@F", "tap at design point X,Y (origin bottom-left) at frame F",
     [](PlayerOptions& o, std::string_view v) { o.inputs.push_back(tap(v)); }},
    {"--swipe", "X1,Y1:X2,Y2@F", "press at frame F, move over 10 frames, release",
     [](PlayerOptions& o, std::string_view v) { o.inputs.push_back(swipe(v)); }},
    {"--back", "@F", "the back key at frame F",
     [](PlayerOptions& o, std::string_view v) {
         o.inputs.push_back({ScriptedInput::Kind::Back,
                             intIn(v, 0, std::numeric_limits<int>::max(), "a frame number >= 0 after '@'"),
                             {},
                             {}});
     }},
    {"--ad", "KIND@F",
     "ask the host at frame F, as the game would, for: banner, rectangle,\ninterstitial, video or "
     "leaderboard",
     [](PlayerOptions& o, std::string_view v) { o.inputs.push_back(ad(v)); }},
    {"--resize", "WxH@F",
     "make the window (or the headless frame) W x H pixels at frame F, as\ndragging its edge does",
     [](PlayerOptions& o, std::string_view v) { o.inputs.push_back(resize(v)); }},
    {"--record", "FILE", "write the run's options, seed, clock, starting store and every live\ninput to FILE",
     [](PlayerOptions& o, std::string_view v) { o.record = path(v); }},
    {"--replay", "FILE",
     "play a recording back: its options (the ones given here added), then\nits inputs step by step; the "
     "store starts as it was, in a temporary\nfolder unless --data-dir",
     [](PlayerOptions& o, std::string_view v) { o.replay = path(v); }},
    {"--version", "", "print the version and exit",
     [](PlayerOptions& o, std::string_view) { o.version = true; }},
    {"--help", "", "print this help and exit", [](PlayerOptions& o, std::string_view) { o.help = true; }},
};

// The keys of a window, listed after the options.
constexpr std::string_view kKeys =
    "keys (in a window):\n"
    "  mouse, left button    the finger\n"
    "  Escape, Backspace     the back key (closes the host's overlay first; pauses a round)\n"
    "  Left, Right           tilt the phone (-1 g / +1 g on x while held)\n"
    "  Space                 press the action stage's jump zone\n"
    "  P                     press a round's pause corner\n"
    "  F11                   fullscreen on / off\n"
    "  game controller       left stick and d-pad tilt, A jump, B back, Start pause\n"
    "                        (plugged in or out at any time)\n";

// What a recording may carry: only what shapes the game. Everything else (a file or folder to
// read or write, another recording, help) is the user's own to give, never a recording's.
constexpr std::string_view kRecordable[] = {
    "--size",   "--fullscreen", "--lang",     "--scene",  "--mode", "--items",   "--menu-mode",
    "--score",  "--coins",      "--combo",    "--stage",  "--bot",  "--country", "--platform",
    "--remote", "--installed",  "--headless", "--frames", "--seed", "--time",    "--tap",
    "--swipe",  "--back",       "--ad",       "--resize",
};

const Option* find(std::string_view name) {
    for (const Option& option : kOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

std::string badValue(std::string_view name, std::string_view value, const BadValue& bad) {
    return "bad value for " + std::string(name) + ": \"" + std::string(value) + "\" (expected " +
           bad.expected + "; see --help)";
}

} // namespace

bool CommandLine::recordable(std::string_view name) {
    return std::find(std::begin(kRecordable), std::end(kRecordable), name) != std::end(kRecordable);
}

std::string CommandLine::timeRange() {
    return "seconds since 1970, 0.." + std::to_string(engine::Clock::kLatest);
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args, Source source) {
    PlayerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i] == "-h" ? std::string_view("--help") : std::string_view(args[i]);
        // The name ends at the first '=' or '@' of a long option: --size=540x960, --back@7.
        const std::size_t end = arg.starts_with("--") ? arg.find_first_of("=@") : std::string_view::npos;
        const std::string_view name = arg.substr(0, end);
        const char separator = end == std::string_view::npos ? '\0' : arg[end];
        std::string_view value = end == std::string_view::npos ? std::string_view() : arg.substr(end + 1);

        const Option* option = find(name);
        if (option == nullptr) {
            return "unknown option \"" + std::string(name) + "\" (see --help)";
        }
        const std::string shown(name);
        if (source == Source::Recording && !recordable(name)) {
            return "a recording may carry only what shapes the game, not " + shown;
        }
        const bool flag = option->value.empty();
        const bool atFrame = option->value.starts_with('@');
        if (atFrame != (separator == '@')) {
            return atFrame ? "option " + shown + " is written " + shown + std::string(option->value) +
                                 " (see --help)"
                           : "unknown option \"" + std::string(arg) + "\" (see --help)";
        }
        if (flag && separator != '\0') {
            return "option " + shown + " takes no value (see --help)";
        }
        if (!flag && separator == '\0') {
            if (i + 1 >= args.size()) {
                return "missing value for " + shown + " (see --help)";
            }
            value = args[++i];
        }
        try {
            option->apply(options, value);
        } catch (const BadValue& bad) {
            return badValue(name, value, bad);
        }
        if (recordable(name)) {
            options.args.emplace_back(arg);
            if (!flag && separator == '\0') {
                options.args.push_back(args[i]);
            }
        }
    }
    if (!options.record.empty() && !options.replay.empty()) {
        return "--record and --replay cannot be used together (see --help)";
    }
    return options;
}

CommandLine::Result CommandLine::parseReplay(const std::vector<std::string>& recorded,
                                             const std::vector<std::string>& user) {
    Result own = parse(recorded, Source::Recording);
    if (std::holds_alternative<std::string>(own)) {
        return own;
    }
    Result users = parse(user);
    if (std::holds_alternative<std::string>(users)) {
        return users;
    }
    std::vector<std::string> merged = recorded;
    merged.insert(merged.end(), user.begin(), user.end());
    Result result = parse(merged);
    if (auto* options = std::get_if<PlayerOptions>(&result)) {
        // The recording's step count ends a replay; only the user's own count may end it sooner.
        options->frames = std::get<PlayerOptions>(users).frames;
    }
    return result;
}

std::string CommandLine::usage() {
    constexpr std::size_t kHelpColumn = 24;
    std::string text = "usage: coincascade [options]\n";
    for (const Option& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.value.empty()) {
            left += option.value.starts_with('@') ? "" : " ";
            left += option.value;
        }
        left += ' ';
        text += left;
        text += std::string(left.size() < kHelpColumn ? kHelpColumn - left.size() : 0, ' ');
        for (char c : option.help) {
            text += c;
            if (c == '\n') {
                text += std::string(kHelpColumn, ' ');
            }
        }
        text += '\n';
    }
    text += kKeys;
    return text;
}
