#include "desktop/CommandLine.h"

#include "desktop/DesktopHost.h"
#include "screens/SceneCatalogue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace {

constexpr int kMaxItem = 7;
constexpr int kMaxMode = 2;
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

constexpr std::string_view kValueOptions[] = {
    "--size",   "--lang",      "--data-dir", "--resources", "--screenshot", "--frames", "--seed",
    "--time",   "--tap",       "--swipe",    "--scene",     "--mode",       "--items",  "--country",
    "--remote", "--installed", "--ad",       "--score",     "--coins"};

bool takesValue(std::string_view name) {
    for (std::string_view known : kValueOptions) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// Applies one option that takes a value (one of kValueOptions).
void applyValue(PlayerOptions& o, std::string_view name, std::string_view value) {
    if (name == "--size") {
        o.size = frameSize(value);
    } else if (name == "--lang") {
        if (value != "ja" && value != "en") {
            throw BadValue{"ja or en"};
        }
        o.language = value;
    } else if (name == "--data-dir" || name == "--resources" || name == "--screenshot") {
        if (value.empty()) {
            throw BadValue{"a path"};
        }
        (name == "--data-dir" ? o.dataDir : name == "--resources" ? o.resources : o.screenshot) = value;
    } else if (name == "--frames") {
        o.frames = intIn(value, 1, std::numeric_limits<int>::max(), "a frame count >= 1");
    } else if (name == "--seed") {
        std::optional<std::uint32_t> seed = parseNumber<std::uint32_t>(value);
        if (!seed) {
            throw BadValue{"a whole number 0..4294967295"};
        }
        o.seed = seed;
    } else if (name == "--time") {
        std::optional<std::int64_t> time = parseNumber<std::int64_t>(value);
        if (!time || *time < 0) {
            throw BadValue{"seconds since 1970, >= 0"};
        }
        o.time = time;
    } else if (name == "--tap") {
        o.inputs.push_back(tap(value));
    } else if (name == "--swipe") {
        o.inputs.push_back(swipe(value));
    } else if (name == "--ad") {
        o.inputs.push_back(ad(value));
    } else if (name == "--scene") {
        if (findCatalogueScene(value) == nullptr) {
            throw BadValue{sceneNames()};
        }
        o.scene = value == "app" ? std::string_view{} : value;
    } else if (name == "--score" || name == "--coins") {
        (name == "--score" ? o.score : o.coins) =
            intIn(value, 0, std::numeric_limits<int>::max(), "a whole number >= 0");
    } else if (name == "--mode") {
        o.mode = intIn(value, 0, kMaxMode, "a mode 0..2");
    } else if (name == "--items") {
        o.items = items(value);
    } else if (name == "--country") {
        o.country = country(value);
    } else if (name == "--remote") {
        o.remote.push_back(remote(value));
    } else if (name == "--installed") {
        for (std::string& id : installed(value)) {
            o.installed.push_back(std::move(id));
        }
    }
}

} // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    PlayerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        std::string_view name = arg;
        std::string_view value;
        bool hasValue = false;
        if (arg.starts_with("--back@")) {
            try {
                options.inputs.push_back(
                    {ScriptedInput::Kind::Back, atFrame(arg, "--back@FRAME").second, {}, {}});
            } catch (const BadValue& bad) {
                return "bad value for --back: \"" + std::string(arg.substr(7)) + "\" (expected " +
                       bad.expected + ")";
            }
            continue;
        }
        if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        } else if (i + 1 < args.size()) {
            value = args[i + 1];
        }
        if (!takesValue(name)) {
            return "unknown option \"" + std::string(name) + "\" (see --help)";
        }
        if (!hasValue && i + 1 >= args.size()) {
            return "missing value for " + std::string(name);
        }
        try {
            applyValue(options, name, value);
        } catch (const BadValue& bad) {
            return "bad value for " + std::string(name) + ": \"" + std::string(value) + "\" (expected " +
                   bad.expected + ")";
        }
        if (!hasValue) {
            ++i;
        }
    }
    return options;
}

const char* CommandLine::usage() {
    return "usage: coincascade [options]\n"
           "  --size WxH            frame (window) size in pixels (default: 540x960 fitted to the screen)\n"
           "  --lang ja|en          the device language (default: from the locale)\n"
           "  --data-dir DIR        folder of settings.db (default: $XDG_DATA_HOME/coincascade)\n"
           "  --resources DIR       the game data folder (default: found from the executable)\n"
           "  --scene NAME          open one screen directly (default: app, the app's launch);\n"
           "                        NAME is one of the scene catalogue's: app, sample, puzzle, ...\n"
           "  --mode N --items i,j  puzzle mode 0..2 and items 0..7 for the puzzle board\n"
           "  --score N --coins N   the round's figures the result screens show\n"
           "  --country XX          the user's country (default: from the locale)\n"
           "  --remote KIND=VALUE   a remote configuration value, delivered when asked (repeatable)\n"
           "  --installed ID,ID     sibling apps that count as installed\n"
           "  --headless            no window: step frames at 1/60 s and exit\n"
           "  --frames N            frames of a headless run (default 120)\n"
           "  --screenshot FILE.png save the last frame\n"
           "  --seed S --time T     seed the random source; set the clock (seconds since 1970)\n"
           "  --tap X,Y@F           tap at design point X,Y at frame F (headless)\n"
           "  --swipe X1,Y1:X2,Y2@F swipe over 10 frames starting at frame F (headless)\n"
           "  --back@F              the back key at frame F (headless)\n"
           "  --ad KIND@F           at frame F ask the host for an ad placeholder as the game does:\n"
           "                        banner, rectangle, interstitial, video or leaderboard\n";
}
