// The desktop player's command line: defaults, every option, every scene, bad values, recordings.
#include "desktop/CommandLine.h"
#include "app/SceneCatalogue.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

PlayerOptions parsed(const std::vector<std::string>& args) {
    CommandLine::Result result = CommandLine::parse(args);
    if (const std::string* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << "unexpected error: " << *error;
        return {};
    }
    return std::get<PlayerOptions>(result);
}

std::string errorOf(const std::vector<std::string>& args) {
    CommandLine::Result result = CommandLine::parse(args);
    const std::string* error = std::get_if<std::string>(&result);
    return error != nullptr ? *error : std::string("(parsed)");
}

TEST(CommandLine, DefaultsWithNoArguments) {
    PlayerOptions o = parsed({});
    EXPECT_FALSE(o.size);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.mode);
    EXPECT_TRUE(o.scene.empty());
    EXPECT_TRUE(o.inputs.empty());
}

struct GoodCase {
    std::vector<std::string> args;
    std::function<void(const PlayerOptions&)> check;
};

TEST(CommandLine, ReadsEveryOption) {
    const GoodCase cases[] = {
        {{"--size", "720x1280"},
         [](const PlayerOptions& o) { EXPECT_EQ(o.size, std::make_pair(720, 1280)); }},
        {{"--size=640x960"}, [](const PlayerOptions& o) { EXPECT_EQ(o.size, std::make_pair(640, 960)); }},
        {{"--lang", "ja"}, [](const PlayerOptions& o) { EXPECT_EQ(o.language, "ja"); }},
        {{"--data-dir", "/tmp/d", "--resources", "/r"},
         [](const PlayerOptions& o) {
             EXPECT_EQ(o.dataDir, "/tmp/d");
             EXPECT_EQ(o.resources, "/r");
         }},
        {{"--headless", "--frames", "30", "--screenshot", "a.png"},
         [](const PlayerOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 30);
             EXPECT_EQ(o.screenshot, "a.png");
         }},
        {{"--seed", "4294967295", "--time", "1700000000"},
         [](const PlayerOptions& o) {
             EXPECT_EQ(o.seed, 4294967295u);
             EXPECT_EQ(o.time, 1700000000);
         }},
        {{"--tap", "320.5,100@12"},
         [](const PlayerOptions& o) {
             ASSERT_EQ(o.inputs.size(), 1u);
             EXPECT_EQ(o.inputs[0].kind, ScriptedInput::Kind::Tap);
             EXPECT_EQ(o.inputs[0].frame, 12);
             EXPECT_FLOAT_EQ(o.inputs[0].from.x, 320.5f);
             EXPECT_FLOAT_EQ(o.inputs[0].from.y, 100.0f);
         }},
        {{"--swipe", "10,20:30,-40@5", "--back@7"},
         [](const PlayerOptions& o) {
             ASSERT_EQ(o.inputs.size(), 2u);
             EXPECT_EQ(o.inputs[0].kind, ScriptedInput::Kind::Swipe);
             EXPECT_FLOAT_EQ(o.inputs[0].to.x, 30.0f);
             EXPECT_FLOAT_EQ(o.inputs[0].to.y, -40.0f);
             EXPECT_EQ(o.inputs[1].kind, ScriptedInput::Kind::Back);
             EXPECT_EQ(o.inputs[1].frame, 7);
         }},
        {{"--ad", "interstitial@40"},
         [](const PlayerOptions& o) {
             ASSERT_EQ(o.inputs.size(), 1u);
             EXPECT_EQ(o.inputs[0].kind, ScriptedInput::Kind::Ad);
             EXPECT_EQ(o.inputs[0].ad, "interstitial");
             EXPECT_EQ(o.inputs[0].frame, 40);
         }},
        {{"--scene", "puzzle", "--mode", "2", "--items", "0,3,7"},
         [](const PlayerOptions& o) {
             EXPECT_EQ(o.scene, "puzzle");
             EXPECT_EQ(o.mode, 2);
             EXPECT_EQ(o.items, (std::vector<int>{0, 3, 7}));
         }},
        {{"--scene", "app"}, [](const PlayerOptions& o) { EXPECT_TRUE(o.scene.empty()); }},
        {{"--scene", "menu", "--menu-mode", "5"},
         [](const PlayerOptions& o) {
             EXPECT_EQ(o.scene, "menu");
             EXPECT_EQ(o.menuMode, 5);
         }},
        {{"--scene", "sample", "--score", "12345", "--coins=678", "--combo", "9"},
         [](const PlayerOptions& o) {
             EXPECT_EQ(o.scene, "sample");
             EXPECT_EQ(o.score, 12345);
             EXPECT_EQ(o.coins, 678);
             EXPECT_EQ(o.maxCombo, 9);
         }},
        {{"--scene", "action-result", "--stage", "15", "--coins", "30"},
         [](const PlayerOptions& o) {
             EXPECT_EQ(o.scene, "action-result");
             EXPECT_EQ(o.stage, 15);
             EXPECT_EQ(o.coins, 30);
         }},
        {{"--scene", "stages"}, [](const PlayerOptions& o) { EXPECT_EQ(o.stage, 1); }},
        {{"--country", "jp"}, [](const PlayerOptions& o) { EXPECT_EQ(o.country, "JP"); }},
        {{"--platform", "ios"}, [](const PlayerOptions& o) { EXPECT_EQ(o.platform, "ios"); }},
        {{"--remote", "1=com.example.next", "--remote", "2=Next = App"},
         [](const PlayerOptions& o) {
             ASSERT_EQ(o.remote.size(), 2u);
             EXPECT_EQ(o.remote[0], std::make_pair(1, std::string("com.example.next")));
             EXPECT_EQ(o.remote[1], std::make_pair(2, std::string("Next = App")));
         }},
        {{"--version", "-h", "--fullscreen", "--record", "r.txt", "--tap=1,2@3", "--data-dir", "d",
          "--screenshot=s.png", "--size", "320x568"},
         [](const PlayerOptions& o) {
             EXPECT_EQ(o.record, "r.txt");
             EXPECT_EQ(o.args, (std::vector<std::string>{"--fullscreen", "--tap=1,2@3", "--size", "320x568"}))
                 << "what a recording replays: what shapes the game, no file or folder";
             EXPECT_TRUE(o.fullscreen);
             EXPECT_TRUE(o.version);
             EXPECT_TRUE(o.help);
         }},
        {{"--installed", "a.b,c.d", "--installed=e.f"},
         [](const PlayerOptions& o) {
             EXPECT_EQ(o.installed, (std::vector<std::string>{"a.b", "c.d", "e.f"}));
         }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.args.front());
        c.check(parsed(c.args));
    }
}

struct BadCase {
    std::vector<std::string> args;
    const char* message;
};

TEST(CommandLine, EverySceneOfTheCatalogueCanBeOpened) {
    for (const SceneEntry& entry : sceneCatalogue()) {
        SCOPED_TRACE(entry.name);
        const PlayerOptions o = parsed({"--scene", entry.name});
        EXPECT_EQ(o.scene, entry.name == "app" ? "" : entry.name);
    }
}

TEST(CommandLine, BadValuesAreNamedInTheError) {
    const BadCase cases[] = {
        {{"--size", "540"}, "bad value for --size: \"540\""},
        {{"--size", "0x960"}, "bad value for --size: \"0x960\""},
        {{"--size", "540x960x2"}, "bad value for --size: \"540x960x2\""},
        {{"--lang", "fr"}, "bad value for --lang: \"fr\""},
        {{"--frames", "0"}, "bad value for --frames: \"0\""},
        {{"--frames", "12abc"}, "bad value for --frames: \"12abc\""},
        {{"--seed", "-1"}, "bad value for --seed: \"-1\""},
        {{"--time", "soon"}, "bad value for --time: \"soon\""},
        {{"--time", "253402300800"},
         "bad value for --time: \"253402300800\" (expected seconds since 1970, 0..253402300799"},
        {{"--time", "9223372036854775807"}, "bad value for --time: \"9223372036854775807\""},
        {{"--tap", "10,20"}, "bad value for --tap: \"10,20\""},
        {{"--tap", "10;20@3"}, "bad value for --tap: \"10;20@3\""},
        {{"--tap", "nan,1@3"}, "bad value for --tap: \"nan,1@3\""},
        {{"--swipe", "1,2@3"}, "bad value for --swipe: \"1,2@3\""},
        {{"--ad", "popup@3"}, "bad value for --ad: \"popup@3\""},
        {{"--back@x"}, "bad value for --back: \"x\""},
        {{"--scene", "nowhere"}, "bad value for --scene: \"nowhere\""},
        {{"--score", "-5"}, "bad value for --score: \"-5\""},
        {{"--coins", "many"}, "bad value for --coins: \"many\""},
        {{"--stage", "0"}, "bad value for --stage: \"0\""},
        {{"--stage", "16"}, "bad value for --stage: \"16\""},
        {{"--mode", "3"}, "bad value for --mode: \"3\""},
        {{"--menu-mode", "1"}, "bad value for --menu-mode: \"1\""},
        {{"--items", "1,8"}, "bad value for --items: \"1,8\""},
        {{"--country", "JPN"}, "bad value for --country: \"JPN\""},
        {{"--platform", "iOS"}, "bad value for --platform: \"iOS\""},
        {{"--remote", "x=1"}, "bad value for --remote: \"x=1\""},
        {{"--installed", "a,,b"}, "bad value for --installed: \"a,,b\""},
        {{"--data-dir="}, "bad value for --data-dir: \"\""},
        {{"--frames"}, "missing value for --frames"},
        {{"--headless=1"}, "option --headless takes no value"},
        {{"--record", "a.txt", "--replay", "b.txt"}, "--record and --replay cannot be used together"},
        {{"--back", "7"}, "option --back is written --back@F"},
        {{"--size@3"}, "unknown option \"--size@3\""},
        {{"--bogus", "1"}, "unknown option \"--bogus\" (see --help)"},
        {{"-x"}, "unknown option \"-x\""},
    };
    for (const BadCase& c : cases) {
        const std::string error = errorOf(c.args);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
        EXPECT_NE(error.find("--help"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// A recording is someone else's: it may shape the game, never name a file or folder of the
// user's, play another recording or write one.
TEST(CommandLine, ARecordingCarriesOnlyWhatShapesTheGame) {
    const std::string help = CommandLine::usage();
    std::vector<std::string> refused;
    for (std::size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
        const std::size_t end = help.find_first_of(" @", at + 3);
        const std::string name = help.substr(at + 3, end - at - 3);
        if (!CommandLine::recordable(name)) {
            refused.push_back(name);
        }
    }
    EXPECT_EQ(refused, (std::vector<std::string>{"--data-dir", "--resources", "--screenshot", "--trace",
                                                 "--record", "--replay", "--version", "--help"}))
        << "a new option must be judged: does it shape the game, or name something of the user's?";

    const BadCase cases[] = {
        {{"--data-dir", "/home/someone/.local/share/coincascade"}, "--data-dir"},
        {{"--size", "320x568", "--data-dir=/tmp/x"}, "--data-dir"},
        {{"--screenshot", "/home/someone/.bashrc"}, "--screenshot"},
        {{"--resources", "/tmp"}, "--resources"},
        {{"--record", "again.txt"}, "--record"},
        {{"--replay", "other.txt"}, "--replay"},
        {{"--help"}, "--help"},
    };
    for (const BadCase& c : cases) {
        const std::string error =
            std::get<std::string>(CommandLine::parse(c.args, CommandLine::Source::Recording));
        EXPECT_EQ(error, std::string("a recording may carry only what shapes the game, not ") + c.message);
    }
    // The same options are the user's own to give with a replay.
    const PlayerOptions own = std::get<PlayerOptions>(CommandLine::parseReplay(
        {"--headless", "--frames", "30", "--seed", "4"},
        {"--replay", "r.txt", "--data-dir", "d", "--screenshot", "s.png", "--seed", "5"}));
    EXPECT_EQ(own.dataDir, "d");
    EXPECT_EQ(own.screenshot, "s.png");
    EXPECT_EQ(own.seed, 5u) << "the user's options come after the recording's";
    EXPECT_FALSE(own.frames) << "only the user's --frames bounds a replay";
    EXPECT_EQ(std::get<PlayerOptions>(CommandLine::parseReplay({"--frames", "30"}, {"--frames", "9"})).frames,
              9);
    EXPECT_EQ(std::get<std::string>(CommandLine::parseReplay({"--screenshot", "x.png"}, {})),
              "a recording may carry only what shapes the game, not --screenshot");
}

TEST(CommandLine, HelpListsEveryOptionOnceAndTheKeys) {
    const std::string help = CommandLine::usage();
    for (const char* name : {"--size", "--fullscreen", "--headless", "--tap", "--back@F", "--record",
                             "--replay", "--version", "--help"}) {
        const std::string line = std::string("\n  ") + name + " ";
        EXPECT_NE(help.find(line), std::string::npos) << name;
        EXPECT_EQ(help.find(line), help.rfind(line)) << name;
    }
    for (const char* key : {"Escape", "Left, Right", "Space", "F11", "game controller"}) {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
}

} // namespace
