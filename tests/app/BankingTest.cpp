// Every event that changes several saved values, run through the real screens over a disk that
// fails (FaultyDisk): a write refused, the program killed at a write, the power cut at a sync, at
// each write and each sync the event makes in turn. After every one of them the store opens clean
// and holds all of the event's old values or all of its new ones, and the new ones whenever the
// store had acknowledged them before the fault.
#include "action/ResultCoinLayer.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "puzzle/GameLayer.h"
#include "puzzle/ResultLayer.h"
#include "screens/DefaultLayer.h"
#include "services/Helper.h"
#include "tests/screens/MenuFixture.h"
#include "tools/durability/FaultyDisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using Snapshot = std::map<std::string, std::optional<std::string>>;

class BankingTest;

struct Event {
    const char* name;
    /// The saved state before the event, written on an ordinary disk; null for a first run.
    void (*before)(BankingTest&);
    /// What leads up to the event, on the faulty disk before anything is armed.
    void (*prepare)(BankingTest&);
    /// The event itself, with a fault armed.
    void (*act)(BankingTest&);
    std::vector<std::string> keys;
};

void PrintTo(const Event& e, std::ostream* os) {
    *os << e.name;
}

enum class Fault { None, FailWrite, KillAtWrite, CutAtSync };

struct Outcome {
    Snapshot old;
    Snapshot after;
    Snapshot meanwhile; // the file right after a failed write, before the store retried
    bool acknowledged = false;
    bool struck = false;
    bool clean = false;
    bool retried = false;
    long writes = 0;
    long syncs = 0;
};

std::string show(const Snapshot& s) {
    std::string out;
    for (const auto& [key, value] : s) {
        out += key + "=" + (value ? *value : "(none)") + " ";
    }
    return out;
}

class BankingTest : public MenuFixture, public ::testing::WithParamInterface<Event> {
public:
    // For the events' steps.
    using MenuFixture::openMenu;
    using MenuFixture::rowCentre;
    using MenuFixture::runFrames;
    using MenuFixture::runScene;
    using MenuFixture::tap;
    using MenuFixture::tempDir;

    std::string appKey;
    GameLayer* board = nullptr;
    MenuLayer* menu = nullptr;

    Snapshot snapshot(const std::string& path, bool& clean) const {
        SettingsStore store(path);
        clean = store.movedAsidePath().empty() && store.status() == SettingsStore::Status::Ok;
        Snapshot s;
        for (const std::string& key : GetParam().keys) {
            s[key] = store.contains(key) ? std::optional<std::string>(store.getString(key)) : std::nullopt;
        }
        return s;
    }

    Outcome run(Fault fault, long at) {
        const Event& e = GetParam();
        const fs::path folder = tempDir() / "banking";
        const std::string path = (folder / "settings.db").string();
        fs::remove_all(folder);
        fs::create_directories(folder);
        SettingsStore::closeShared();
        Outcome out;
        if (e.before != nullptr) {
            SettingsStore::openShared(path);
            e.before(*this);
            SettingsStore::closeShared();
            bool clean = false;
            out.old = snapshot(path, clean);
        } else {
            for (const std::string& key : e.keys) {
                out.old[key] = std::nullopt;
            }
        }
        testing::internal::CaptureStderr();
        {
            durability::FaultyDisk disk;
            if (e.before != nullptr) {
                SettingsStore::openShared(path);
            }
            e.prepare(*this);
            disk.resetCounts();
            if (fault == Fault::FailWrite) {
                disk.failAtWrite(at);
            } else if (fault == Fault::KillAtWrite) {
                disk.killAtWrite(at);
            } else if (fault == Fault::CutAtSync) {
                disk.cutAtSync(at);
            }
            e.act(*this);
            SettingsStore& store = SettingsStore::shared();
            out.acknowledged = store.unsavedCount() == 0 && store.status() == SettingsStore::Status::Ok;
            out.struck = disk.struck();
            out.writes = disk.writes();
            out.syncs = disk.syncs();
            if (fault == Fault::FailWrite) {
                bool clean = false;
                out.meanwhile = snapshot(path, clean);
                out.retried = store.retry();
            }
            SettingsStore::closeShared();
            disk.restart();
        }
        testing::internal::GetCapturedStderr();
        out.after = snapshot(path, out.clean);
        return out;
    }
};

constexpr const char* kVersion = "2.3.0";

const Event kEvents[] = {
    {"PuzzleRound",
     [](BankingTest&) {
         Helper::saveMainLevel(3);
         Helper::saveMainExp(100);
         Helper::saveCurrentCoin(1000);
         Helper::saveHighScore(500, 0);
         Helper::saveHighScoreHash(Helper::calcHash(500, 0), 0);
     },
     [](BankingTest&) {},
     [](BankingTest& t) {
         t.runScene(ResultLayer::sceneWithInt(0, 20000, 3100, 5));
         t.runFrames(1);
     },
     {"current_level", "current_exp", "coin", "highscore_3", "highscore_hash_3"}},
    {"ActionStage",
     [](BankingTest&) {
         Helper::saveCurrentCoin(1000);
         Helper::saveStageHighCoin(4, 10);
     },
     [](BankingTest&) {},
     [](BankingTest& t) {
         t.runScene(ResultCoinLayer::sceneWithInt(4, 25));
         t.runFrames(1);
     },
     {"coin", "stage_highcoin_4"}},
    {"ItemPurchase",
     [](BankingTest&) {
         Helper::saveCurrentCoin(10000);
         Helper::finishFirstPlay(0);
         for (int i = 0; i < 3; ++i) {
             Helper::needHelp(0);
         }
     },
     [](BankingTest& t) {
         engine::Ref<engine::Scene> scene = GameLayer::sceneWithInt(0, {0, 3});
         ASSERT_TRUE(scene);
         t.board = dynamic_cast<GameLayer*>(scene->children().front().get());
         t.runScene(scene);
         // Up to the frames before play begins, where the items are paid for.
         while (t.board->countingDown && t.board->countFrames < 300) {
             t.runFrames(1);
         }
     },
     [](BankingTest& t) {
         for (int i = 0; i < 100 && t.board->countingDown; ++i) {
             t.runFrames(1);
         }
     },
     {"coin"}},
    {"FirstRun",
     nullptr,
     [](BankingTest&) {},
     [](BankingTest& t) {
         // The store is made by this run too: its making is part of the first run.
         SettingsStore::openShared((t.tempDir() / "banking" / "settings.db").string());
         engine::Ref<engine::Scene> scene = DefaultLayer::scene();
         auto* screen = dynamic_cast<DefaultLayer*>(scene->children().front().get());
         t.runScene(scene);
         for (int i = 0; i < 10 && screen->step < DefaultLayer::kStepHandOver; ++i) {
             t.runFrames(1);
         }
     },
     {"coin", "version"}},
    {"SiblingAppReward",
     [](BankingTest&) { Helper::saveCurrentCoin(100); },
     [](BankingTest& t) { t.menu = t.openMenu(4); },
     [](BankingTest& t) { t.tap(BankingTest::rowCentre(*t.menu, 0)); },
     {}},
};

std::vector<Event> events() {
    std::vector<Event> out(std::begin(kEvents), std::end(kEvents));
    // The reward's key names the first sibling app of the catalogue.
    out.back().keys = {"coin", "play_" + Helper::getIconInfos().at(0).at(3)};
    return out;
}

TEST_P(BankingTest, EveryFaultLeavesTheEventWholeOrNotAtAll) {
    menuHost.answer("getAppVersion", kVersion);
    menuHost.installed = {Helper::getIconInfos().at(0).at(2)};

    const Outcome clean = run(Fault::None, 0);
    ASSERT_TRUE(clean.clean);
    ASSERT_TRUE(clean.acknowledged);
    for (const std::string& key : GetParam().keys) {
        ASSERT_NE(clean.old.at(key), clean.after.at(key))
            << key << " must change for the test to show anything";
    }
    ASSERT_GT(clean.writes, 0);
    ASSERT_GT(clean.syncs, 0);
    const Snapshot& old = clean.old;
    const Snapshot& now = clean.after;
    std::printf("%s: %ld writes, %ld syncs\n", GetParam().name, clean.writes, clean.syncs);

    const struct {
        Fault fault;
        const char* what;
        long points;
    } faults[] = {
        {Fault::FailWrite, "write refused", clean.writes},
        {Fault::KillAtWrite, "killed at write", clean.writes},
        {Fault::CutAtSync, "power cut at sync", clean.syncs},
    };
    for (const auto& f : faults) {
        for (long k = 1; k <= f.points; ++k) {
            SCOPED_TRACE(std::string(f.what) + " " + std::to_string(k));
            const Outcome o = run(f.fault, k);
            ASSERT_TRUE(o.struck) << "the event makes the same writes and syncs each time";
            EXPECT_TRUE(o.clean);
            EXPECT_TRUE(o.after == old || o.after == now) << show(o.after);
            if (o.acknowledged) {
                EXPECT_EQ(o.after, now) << "acknowledged, then lost: " << show(o.after);
            }
            if (f.fault == Fault::FailWrite) {
                EXPECT_TRUE(o.meanwhile == old || o.meanwhile == now) << show(o.meanwhile);
                EXPECT_TRUE(o.retried);
                EXPECT_EQ(o.after, now) << "written once the disk takes writes again";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Events, BankingTest, ::testing::ValuesIn(events()),
                         [](const ::testing::TestParamInfo<Event>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
