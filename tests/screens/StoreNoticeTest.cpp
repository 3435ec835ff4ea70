// The saved state's notice: a failing store told once and retried, an unreadable save, a healthy one.
#include "screens/StoreNotice.h"
#include "tests/screens/ScreenFixture.h"

#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "screens/ModalLayer.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Status = engine::SettingsStore::Status;

class StoreNoticeTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A store in a folder that is not there yet: nothing can be written until it is made.
        folder_ = tempDir() / "not-yet";
        path_ = (folder_ / "settings.db").string();
        testing::internal::CaptureStderr();
        engine::SettingsStore::openShared(path_);
        testing::internal::GetCapturedStderr();
        scene_ = runEmptyScene();
    }

    // The notice's dialog in the running scene, or null.
    ModalLayer* notice() const {
        for (const engine::Ref<engine::Node>& child : scene_->children()) {
            if (child->getName() == "StoreNotice") {
                for (const engine::Ref<engine::Node>& inner : child->children()) {
                    if (auto* dialog = dynamic_cast<ModalLayer*>(inner.get())) {
                        return dialog;
                    }
                }
            }
        }
        return nullptr;
    }

    // Lets `dialog` grow, presses its button and lets it shrink away.
    void dismiss(ModalLayer& dialog) {
        runFrames(10);
        tap(worldCentre(*dialog.button(0)));
        runFrames(11);
    }

    fs::path folder_;
    std::string path_;
    engine::Scene* scene_ = nullptr;
};

// The player is told once, progress made meanwhile is kept, and it is saved as soon as the place
// can be written: the watch retries once a second.
TEST_F(StoreNoticeTest, AFailingStoreIsToldOnceAndRetriedUntilItSaves) {
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        ASSERT_EQ(engine::SettingsStore::shared().status(), Status::Unavailable);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(StoreNotice::check());
        ModalLayer* dialog = notice();
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(findLabel(*dialog, LocalizedString("Save_Failed", "")), nullptr);
        EXPECT_NE(findLabel(*dialog, LocalizedString("Save_Failed_Unavailable", "")), nullptr);
        EXPECT_STRNE(LocalizedString("Save_Failed_Unavailable", ""), "Save_Failed_Unavailable");
        // Told once: the same fault opens nothing more.
        EXPECT_FALSE(StoreNotice::check());
        dismiss(*dialog);
        EXPECT_EQ(notice(), nullptr);
        testing::internal::GetCapturedStderr();
        // The next language's round starts from a new failing store.
        testing::internal::CaptureStderr();
        engine::SettingsStore::openShared(path_);
        testing::internal::GetCapturedStderr();
    }

    testing::internal::CaptureStderr();
    StoreNotice::watch();
    Helper::saveCurrentCoin(1234);
    EXPECT_EQ(Helper::getCurrentCoin(), 1234);
    runFrames(60);
    EXPECT_NE(notice(), nullptr);
    fs::create_directories(folder_);
    runFrames(60);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine::SettingsStore::shared().status(), Status::Ok);
    EXPECT_EQ(engine::SettingsStore(path_).getInt("coin"), 1234);
}

// A saved file that could not be read was moved aside and the game starts over: the player is told
// so once, and where the file was kept.
TEST_F(StoreNoticeTest, AnUnreadableSaveIsToldWithWhereItWasKept) {
    fs::create_directories(folder_);
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        {
            std::ofstream junk(path_, std::ios::binary | std::ios::trunc);
            junk << std::string(4096, 'x');
        }
        testing::internal::CaptureStderr();
        engine::SettingsStore::openShared(path_);
        testing::internal::GetCapturedStderr();
        const std::string kept = engine::SettingsStore::shared().movedAsidePath();
        ASSERT_FALSE(kept.empty());
        ASSERT_EQ(engine::SettingsStore::shared().status(), Status::Ok);

        EXPECT_TRUE(StoreNotice::check());
        ModalLayer* dialog = notice();
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(findLabel(*dialog, LocalizedString("Save_Unreadable", "")), nullptr);
        EXPECT_NE(findLabel(*dialog, std::string(LocalizedString("Save_Unreadable_Kept", "")) + "\n" + kept),
                  nullptr);
        EXPECT_STRNE(LocalizedString("Save_Unreadable_Kept", ""), "Save_Unreadable_Kept");
        EXPECT_FALSE(StoreNotice::check());
        dismiss(*dialog);
        EXPECT_EQ(notice(), nullptr);
        EXPECT_FALSE(StoreNotice::check());
    }
}

TEST_F(StoreNoticeTest, AHealthyStoreTellsNothing) {
    fs::create_directories(folder_);
    engine::SettingsStore::openShared(path_);
    StoreNotice::watch();
    Helper::saveCurrentCoin(5);
    runFrames(120);
    EXPECT_EQ(notice(), nullptr);
}

} // namespace
