// Every screen with each file it reads missing or broken: the file named, no half-built screen.
#include "app/AppDelegate.h"
#include "app/GameNavigation.h"
#include "app/SceneCatalogue.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Director.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"
#include "tests/support/EngineFixture.h"
#include "tools/pack/ZipWriter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

// Every screen, built from a copy of the game data with one of the files it reads removed or
// broken, must neither crash nor come up half built in silence: the file is named by a data
// fault (one line on stderr), and a screen that cannot be built without it gives no scene, which
// the player turns into its error screen. The files come from the screen itself: each screen is
// first built from the whole data while the names it finds are logged.
//
// Each build runs in a child process, so that a crash (a null picture used, an exception) is
// seen as a crash of that one case rather than the end of the test program. The Archive cases
// read the data from a zip of it, packed again for each case, as a phone's package holds it.
namespace {

const fs::path kRoot = SOURCE_ROOT;

// The shared sheets, loaded before the first screen as the launch loads them.
const char* const kLaunchSheets[] = {"tiles.plist", "tileset_with_padding.plist", "chara_running.plist",
                                     "chara_running_red.plist"};
constexpr int kFramesRun = 90;

struct Outcome {
    bool crashed = false;
    std::string how; // the signal or exit status of a crash
    bool built = false;
    std::vector<std::string> faults;
    std::vector<std::string> found;
    std::string stderrText;
};

// The child's side: a fresh start of the caches, the launch's loading, the screen, some frames.
int buildScreen(const std::string& screen, bool withSound, const fs::path& report) {
    installGameNavigation();
    engine::TextureCache::shared().removeAll();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    LocalizedStringReset();
    engine::DataFaults::clear();
    std::vector<std::string> found;
    engine::Resources::logFoundNames(&found);
    // The sounds a screen plays are asked for only from a real audio engine. (The effects the
    // launch preloads are all asked for the same way; the audio tests name a missing one.)
    if (withSound) {
        engine::AudioEngine::setShared(std::make_unique<engine::SdlAudio>("dummy"));
    }
    for (const char* sheet : kLaunchSheets) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    engine::Director& director = engine::Director::instance();
    if (screen == "app") {
        AppDelegate::setFirstScene({});
        AppDelegate::nativeInit();
        AppDelegate::instance()->applicationDidFinishLaunching();
    } else {
        director.runWithScene(makeCatalogueScene(screen, SceneArgs{}));
    }
    for (int i = 0; i < kFramesRun && director.failedScenes() == 0; ++i) {
        director.step(engine::EngineFixture::kFrameSeconds);
    }
    engine::Resources::logFoundNames(nullptr);
    std::ofstream out(report);
    out << (director.failedScenes() == 0 && director.runningScene() != nullptr ? "built" : "failed") << "\n";
    for (const engine::DataFaults::Fault& fault : engine::DataFaults::all()) {
        out << "fault\t" << fault.line << "\n";
    }
    for (const std::string& name : found) {
        out << "found\t" << name << "\n";
    }
    return out ? 0 : 3;
}

Outcome runInChild(const std::string& screen, bool withSound, const fs::path& work) {
    const fs::path report = work / "report.txt";
    const fs::path errors = work / "stderr.txt";
    fs::remove(report);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen(errors.c_str(), "w", stderr) == nullptr) {
            _exit(4);
        }
        _exit(buildScreen(screen, withSound, report));
    }
    Outcome outcome;
    int status = 0;
    waitpid(pid, &status, 0);
    {
        std::ifstream err(errors);
        std::stringstream text;
        text << err.rdbuf();
        outcome.stderrText = text.str();
    }
    if (WIFSIGNALED(status) || WEXITSTATUS(status) != 0) {
        outcome.crashed = true;
        outcome.how = WIFSIGNALED(status) ? std::string("signal ") + strsignal(WTERMSIG(status))
                                          : "exit status " + std::to_string(WEXITSTATUS(status));
        return outcome;
    }
    std::ifstream in(report);
    std::string line;
    std::getline(in, line);
    outcome.built = line == "built";
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        (line.substr(0, tab) == "fault" ? outcome.faults : outcome.found).push_back(line.substr(tab + 1));
    }
    return outcome;
}

bool faultNames(const Outcome& outcome, const std::string& file) {
    return std::any_of(outcome.faults.begin(), outcome.faults.end(),
                       [&file](const std::string& line) { return line.find(file) != std::string::npos; });
}

// A folder of links to every file of the game data, so one can be taken away cheaply.
class DataCopy {
public:
    explicit DataCopy(const fs::path& at) : root_(at) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / "resources")) {
            if (entry.is_regular_file()) {
                const fs::path link = root_ / fs::relative(entry.path(), kRoot / "resources");
                fs::create_directories(link.parent_path());
                fs::create_symlink(entry.path(), link);
            }
        }
    }
    const fs::path& root() const { return root_; }
    bool has(const std::string& name) const { return fs::is_symlink(root_ / name); }
    void remove(const std::string& name) const { fs::remove(root_ / name); }
    void breakFile(const std::string& name) const {
        fs::remove(root_ / name);
        std::ofstream(root_ / name) << "not what it should be\n";
    }
    void restore(const std::string& name) const {
        fs::remove(root_ / name);
        fs::create_symlink(kRoot / "resources" / name, root_ / name);
    }

private:
    fs::path root_;
};

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const SceneEntry& entry : sceneCatalogue()) {
        names.push_back(entry.name);
    }
    return names;
}

class MissingDataTest : public engine::EngineFixture,
                        public ::testing::WithParamInterface<std::tuple<std::string, bool>> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        saved_ = engine::Resources::searchPaths();
        data_ = std::make_unique<DataCopy>(tempDir() / "data");
        engine::Resources::clearSearchPaths();
        engine::Resources::addSearchPath(data_->root().string());
    }
    // The data as it now stands, read from the folder or from a zip packed from it (mounted
    // afresh: a mounted archive's table of entries is read once).
    Outcome run(const std::string& screen, bool withSound, const fs::path& work) {
        if (std::get<1>(GetParam())) {
            const fs::path zip = tempDir() / "data.zip";
            engine::Resources::clearSearchPaths();
            EXPECT_TRUE(datapack::writeFile(zip, datapack::zipArchive(datapack::folderEntries(data_->root(), "assets/"))));
            EXPECT_TRUE(engine::Resources::addSearchPath(zip.string()));
        }
        return runInChild(screen, withSound, work);
    }
    void TearDown() override {
        engine::Resources::clearSearchPaths();
        for (const std::string& path : saved_) {
            engine::Resources::addSearchPath(path);
        }
        data_.reset();
        EngineFixture::TearDown();
    }
    std::vector<std::string> saved_;
    std::unique_ptr<DataCopy> data_;
};

TEST_P(MissingDataTest, EachFileTheScreenReadsIsNamedWhenMissingOrBroken) {
    const std::string screen = std::get<0>(GetParam());
    const fs::path work = tempDir() / "work";
    fs::create_directories(work);

    const Outcome whole = run(screen, true, work);
    ASSERT_FALSE(whole.crashed) << screen << " crashed on the whole data (" << whole.how << "):\n"
                                << whole.stderrText;
    ASSERT_TRUE(whole.built) << screen << " is not built from the whole data:\n" << whole.stderrText;
    EXPECT_TRUE(whole.faults.empty()) << ::testing::PrintToString(whole.faults);
    std::set<std::string> read;
    for (const std::string& name : whole.found) {
        if (data_->has(name)) {
            read.insert(name);
        }
    }
    // The shared sheets are read by every screen's launch: the list is the screen's own.
    ASSERT_TRUE(read.count("tiles.plist")) << ::testing::PrintToString(read);

    // Each picture, sheet, map or text file alone. The sounds, which the game can always do
    // without, all at once: decoding every effect again for each one would take a minute.
    std::vector<std::vector<std::string>> cases;
    std::vector<std::string> sounds;
    for (const std::string& name : read) {
        if (fs::path(name).extension() == ".ogg") {
            sounds.push_back(name);
        } else {
            cases.push_back({name});
        }
    }
    if (!sounds.empty()) {
        cases.push_back(sounds);
    }
    for (const std::vector<std::string>& files : cases) {
        const bool sound = fs::path(files.front()).extension() == ".ogg";
        // A broken text file is still a text file (every line not of the form "key" = "text";
        // is skipped), so it is taken away only.
        const bool canBreak = fs::path(files.front()).extension() != "";
        for (const bool broken : {false, true}) {
            if (broken && !canBreak) {
                continue;
            }
            SCOPED_TRACE(::testing::PrintToString(files) + (broken ? " broken" : " missing"));
            for (const std::string& name : files) {
                broken ? data_->breakFile(name) : data_->remove(name);
            }
            const Outcome outcome = run(screen, sound, work);
            for (const std::string& name : files) {
                data_->restore(name);
            }
            ASSERT_FALSE(outcome.crashed) << screen << " crashed (" << outcome.how << "):\n"
                                          << outcome.stderrText;
            for (const std::string& name : files) {
                EXPECT_TRUE(faultNames(outcome, name))
                    << name << ": " << (outcome.built ? "built" : "not built")
                    << ", with no line naming the file:\n"
                    << outcome.stderrText;
            }
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::string, bool>>& info) {
    std::string name = std::get<0>(info.param);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, MissingDataTest,
                         ::testing::Combine(::testing::ValuesIn(screenNames()), ::testing::Values(false)), caseName);
INSTANTIATE_TEST_SUITE_P(Archive, MissingDataTest,
                         ::testing::Combine(::testing::ValuesIn(screenNames()), ::testing::Values(true)), caseName);

} // namespace
