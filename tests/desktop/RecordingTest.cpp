// Recorded runs: saved and loaded, bad or cut files, and replays to the same screenshot and store.
#include "desktop/Recording.h"

#include "desktop/CommandLine.h"
#include "desktop/DesktopPlayer.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"

#include "tests/desktop/SdlEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("desktop-recording-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static PlayerOptions options(const std::vector<std::string>& args) {
        CommandLine::Result parsed = CommandLine::parse(args);
        EXPECT_TRUE(std::holds_alternative<PlayerOptions>(parsed)) << std::get<std::string>(parsed);
        return std::get<PlayerOptions>(parsed);
    }
    fs::path dir_;
};

TEST_F(RecordingTest, SavesAndLoadsEveryPart) {
    Recording r;
    r.args = {"--headless", "--tap", "1,2@3", "--remote", "2=a\\b\nc\\n"};
    r.seed = 4294967295u;
    r.time = 1700000000;
    r.store = std::vector<std::uint8_t>{0x00, 0xff, 0x10};
    r.steps = 90;
    r.inputs = {{0, {PlayerInput::Kind::Press, true, {0.1f, -2.5f}}},
                {3, {PlayerInput::Kind::Move, true, {1.0f / 3.0f, 1e-7f}}},
                {3, {PlayerInput::Kind::Release, true, {7.0f, 8.0f}}},
                {4, {PlayerInput::Kind::Back, false}},
                {5, {PlayerInput::Kind::Jump, true}},
                {6, {PlayerInput::Kind::Pause, false}},
                {7, {PlayerInput::Kind::Background, true}},
                {8, {PlayerInput::Kind::Tilt, true, {}, -0.123456789012345}},
                {9, {PlayerInput::Kind::Wheel, true, {320.5f, 1.0f / 7.0f}, 0.0, -2.75f}},
                {10, {PlayerInput::Kind::Resize, true, {}, 0.0, 0.0f, 900, 700}}};
    const std::string path = (dir_ / "r.txt").string();
    std::string error;
    ASSERT_TRUE(r.save(path, error)) << error;
    std::optional<Recording> back = Recording::load(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->args, r.args);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->time, r.time);
    EXPECT_EQ(back->store, r.store);
    EXPECT_FALSE(back->storeWal);
    EXPECT_EQ(back->steps, 90);
    ASSERT_EQ(back->inputs.size(), r.inputs.size());
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [step, input] = back->inputs[i];
        EXPECT_EQ(step, r.inputs[i].first);
        EXPECT_EQ(input.kind, r.inputs[i].second.kind);
        EXPECT_EQ(input.down, r.inputs[i].second.down);
        // Bit for bit: a replay must press exactly where the recording did.
        EXPECT_EQ(input.at.x, r.inputs[i].second.at.x);
        EXPECT_EQ(input.at.y, r.inputs[i].second.at.y);
        EXPECT_EQ(input.tilt, r.inputs[i].second.tilt);
        EXPECT_EQ(input.notches, r.inputs[i].second.notches);
        EXPECT_EQ(input.width, r.inputs[i].second.width);
        EXPECT_EQ(input.height, r.inputs[i].second.height);
    }
}

TEST_F(RecordingTest, ABadFileIsNamedWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "line 0: not a coincascade recording"},
        {"hello\n", "line 1: not a coincascade recording"},
        {"coincascade recording 1\nseed x\nend\n", "line 2: a bad seed"},
        {"coincascade recording 1\nstore abc\nend\n", "line 2: bad store bytes"},
        {"coincascade recording 1\ninput 3 fly 1\nend\n", "line 2: a bad input"},
        {"coincascade recording 1\ninput 3 press 1\nend\n", "line 2: a bad input"},
        {"coincascade recording 1\ninput 3 resize 900\nend\n", "line 2: a bad input"},
        {"coincascade recording 1\ninput 3 resize 0 700\nend\n", "line 2: a bad input"},
        {"coincascade recording 1\ninput 3 resize 100000 700\nend\n", "line 2: a bad input"},
        {"coincascade recording 1\narg a\\x\nend\n", "line 2: a bad escape"},
        {"coincascade recording 1\nend\nsteps 4\n", "line 3: text after \"end\""},
        // What a recording may not carry, planted as someone sending one would.
        {"coincascade recording 1\narg --data-dir\narg /home/someone/save\nend\n",
         "bad.txt: a recording may carry only what shapes the game, not --data-dir"},
        {"coincascade recording 1\narg --headless\narg --screenshot=/home/someone/.profile\nend\n",
         "not --screenshot"},
        {"coincascade recording 1\narg --resources\narg /tmp\nend\n", "not --resources"},
        {"coincascade recording 1\narg --record\narg again.txt\nend\n", "not --record"},
        {"coincascade recording 1\narg --replay\narg bad.txt\nend\n", "not --replay"},
        {"coincascade recording 1\ntime 9223372036854775807\nend\n",
         "line 2: a clock out of range (expected seconds since 1970, 0..253402300799)"},
        {"coincascade recording 1\ntime -1\nend\n", "line 2: a clock out of range"},
        {"coincascade recording 1\narg --time\narg 9223372036854775807\nend\n", "bad value for --time"},
        {"coincascade recording 1\nsteps 5184001\nend\n",
         "line 2: more steps than a recording may hold (5184000"},
        {"coincascade recording 1\nsteps 99999999999\nend\n", "line 2: a bad step count"},
    };
    const fs::path path = dir_ / "bad.txt";
    for (const auto& [text, message] : cases) {
        std::ofstream(path, std::ios::binary) << text;
        std::string error;
        EXPECT_FALSE(Recording::load(path.string(), error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << "got: " << error;
    }
    std::string error;
    EXPECT_FALSE(Recording::load((dir_ / "missing.txt").string(), error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;

    // Measured before it is read.
    const fs::path big = dir_ / "big.txt";
    std::ofstream(big, std::ios::binary) << "coincascade recording 1\n";
    fs::resize_file(big, Recording::kMaxBytes + 1);
    EXPECT_FALSE(Recording::load(big.string(), error));
    EXPECT_EQ(error, big.string() + " is 67108865 bytes, more than a recording may be (64 MiB)");
}

// A recording its player never finished (killed, crashed) is read up to its last whole line.
TEST_F(RecordingTest, ARecordingCutShortReadsToItsLastWholeLine) {
    const std::string head = "coincascade recording 1\narg --headless\nseed 3\ntime 5\nstore none\n"
                             "store-wal none\nsteps 0000000042\ninput 7 back 1\n";
    for (const std::string& text : {head, head + "input 9 pre", head + "input 9 press 1 2\nend\n"}) {
        std::string error;
        std::optional<Recording> r = Recording::parse(text, "cut.txt", error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->steps, 42);
        EXPECT_EQ(r->complete, text.ends_with("end\n"));
        EXPECT_EQ(r->inputs.size(), text.ends_with("end\n") ? 2u : 1u);
    }
}

// A run played by hand (mouse, arrow key, back key) over a store from an earlier session,
// recorded, then replayed into another folder: the same last frame and the same store, byte for
// byte. A run without the inputs ends elsewhere, so the inputs are what the replay reproduced.
TEST_F(RecordingTest, ALiveRunReplaysToTheSameScreenshotAndStore) {
    const fs::path live = dir_ / "live";
    fs::create_directories(live);
    {
        engine::SettingsStore earlier((live / "settings.db").string());
        earlier.setInt("current_coin", 777);
    }
    const std::string record = (dir_ / "run.txt").string();
    {
        DesktopPlayer player(
            options({"--headless", "--size", "320x568", "--scene", "puzzle", "--frames", "30", "--data-dir",
                     live.string(), "--screenshot", (dir_ / "a.png").string(), "--record", record}));
        ASSERT_TRUE(player.start());
        for (int step = 0; step < 90; ++step) {
            if (step == 20) {
                player.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 160, 443)); // the how-to-play panel's OK
            } else if (step == 22) {
                player.handle(mouseEvent(SDL_MOUSEMOTION, 161, 444));
                player.handle(mouseEvent(SDL_MOUSEBUTTONUP, 161, 444));
            } else if (step == 40) {
                player.handle(keyEvent(SDL_KEYDOWN, SDLK_RIGHT));
            } else if (step == 50) {
                player.handle(keyEvent(SDL_KEYUP, SDLK_RIGHT));
                player.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
                player.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
            }
            player.step(1.0f / 60.0f);
        }
        EXPECT_EQ(player.run(), 0);
    }
    std::string error;
    std::optional<Recording> recording = Recording::load(record, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->steps, 120);
    EXPECT_EQ(recording->inputs.size(), 7u) << "press, move, release, tilt on and off, back down and up";
    ASSERT_TRUE(recording->store) << "the store the run started from";

    CommandLine::Result replayed = CommandLine::parseReplay(
        recording->args, {"--replay", record, "--data-dir", (dir_ / "replayed").string(), "--screenshot",
                          (dir_ / "b.png").string()});
    ASSERT_TRUE(std::holds_alternative<PlayerOptions>(replayed)) << std::get<std::string>(replayed);
    const std::uint32_t seed = recording->seed;
    const std::int64_t time = recording->time;
    {
        DesktopPlayer player(std::get<PlayerOptions>(std::move(replayed)), std::move(*recording));
        ASSERT_TRUE(player.start());
        EXPECT_EQ(player.run(), 0);
    }
    EXPECT_EQ(bytes(dir_ / "a.png"), bytes(dir_ / "b.png")) << "the last frames differ";
    EXPECT_EQ(bytes(live / "settings.db"), bytes(dir_ / "replayed" / "settings.db")) << "the stores differ";
    EXPECT_FALSE(fs::exists(dir_ / "replayed" / "settings.db-wal"));

    {
        DesktopPlayer player(options({"--headless", "--size", "320x568", "--scene", "puzzle", "--frames",
                                      "120", "--seed", std::to_string(seed), "--time", std::to_string(time),
                                      "--screenshot", (dir_ / "c.png").string()}));
        ASSERT_TRUE(player.start());
        EXPECT_EQ(player.run(), 0);
    }
    EXPECT_NE(bytes(dir_ / "a.png"), bytes(dir_ / "c.png")) << "the inputs changed nothing on screen";
}

// A window resized while it is recorded lays its screen out again; its replay resizes at the same
// step, so it lays the screen out as the recording saw it.
TEST_F(RecordingTest, AWindowResizedWhileRecordedReplaysResized) {
    const std::string record = (dir_ / "resized.txt").string();
    {
        DesktopPlayer player(options({"--size", "640x960", "--scene", "menu", "--lang", "en", "--data-dir",
                                      (dir_ / "live").string(), "--record", record}));
        ASSERT_TRUE(player.start());
        for (int step = 0; step < 40; ++step) {
            if (step == 10) {
                SDL_SetWindowSize(player.window(), 600, 1200);
            }
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                player.handle(event);
            }
            player.step(1.0f / 60.0f);
        }
    }
    std::string error;
    std::optional<Recording> recording = Recording::load(record, error);
    ASSERT_TRUE(recording) << error;
    const auto resized = std::find_if(recording->inputs.begin(), recording->inputs.end(), [](const auto& i) {
        return i.second.kind == PlayerInput::Kind::Resize && i.second.width == 600 && i.second.height == 1200;
    });
    ASSERT_NE(resized, recording->inputs.end()) << "the resize is in the recording";

    CommandLine::Result replayed = CommandLine::parseReplay(
        recording->args, {"--replay", record, "--headless", "--data-dir", (dir_ / "replayed").string()});
    ASSERT_TRUE(std::holds_alternative<PlayerOptions>(replayed)) << std::get<std::string>(replayed);
    DesktopPlayer player(std::get<PlayerOptions>(std::move(replayed)), std::move(*recording));
    ASSERT_TRUE(player.start());
    EXPECT_EQ(player.run(), 0);
    EXPECT_EQ(engine::View::shared().frameSize().height, 1200.0f);
    EXPECT_EQ(engine::View::shared().designSize().height, 1252.0f);
    engine::Scene* scene = engine::Director::instance().runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getContentSize().height, 1252.0f) << "the menu laid out again at the recorded step";
}

} // namespace
