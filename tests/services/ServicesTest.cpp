// The services tests' base fixture: a fresh store, a fixed clock and a folder of their own.
#include "tests/services/ServicesTest.h"

#include <fstream>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "services/LocalizedString.h"

namespace fs = std::filesystem;

void ServicesTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    dir_ = fs::temp_directory_path() / ("services-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);

    engine::resetProcessState();
    engine::SettingsStore::openShared((dir_ / "settings.db").string());
    engine::Clock::set(kNow);
    engine::Resources::addSearchPath(dir_.string());
    LocalizedStringReset();
}

void ServicesTest::TearDown() {
    LocalizedStringReset();
    engine::resetProcessState();
    fs::remove_all(dir_);
}

void ServicesTest::writeResource(const std::string& name, const std::string& content) const {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << content;
}

void ServicesTest::reopenStore() const {
    engine::SettingsStore::closeShared();
    engine::SettingsStore::openShared((dir_ / "settings.db").string());
}
