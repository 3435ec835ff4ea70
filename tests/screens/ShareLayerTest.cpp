// The share screen: the share sheet, the copied address, the layout and ads, and the way back.
#include "screens/ShareLayer.h"

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"
#include "tests/screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ShareLayerTest : public ScreenFixture {
protected:
    ShareLayer& show() {
        engine::Ref<engine::Scene> scene = ShareLayer::sceneWithFloat(0.0f);
        EXPECT_TRUE(scene);
        auto* layer = dynamic_cast<ShareLayer*>(scene->children().front().get());
        runScene(scene);
        // A scene shown over another takes over at the end of the next frame; input waits for it.
        runFrames(1);
        return *layer;
    }

    // Taps the button whose label reads `text`.
    void tapButtonOf(ShareLayer& screen, const char* text) {
        const engine::Label* label = findLabel(screen, text);
        ASSERT_NE(label, nullptr) << text;
        ASSERT_NE(dynamic_cast<engine::ImageButton*>(label->parent()), nullptr) << text;
        tap(worldCentre(*label->parent()));
    }
};

TEST_F(ShareLayerTest, ShareHandsTheTextToTheHostWithNoPicture) {
    const std::string invitation = LocalizedString("share_string_2", "共有文");
    const std::string address = Helper::getShareURL();
    const std::string hashtag = LocalizedString("hashtag", "ハッシュタグ");
    const struct {
        const char* platform;
        std::string text;
    } cases[] = {{"android", invitation + " " + address + " " + hashtag + " "},
                 {"ios", invitation + " " + address + " "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        engine::Device::setPlatform(c.platform);
        ShareLayer& screen = show();
        host().clearCalls();
        audio().clear();
        tapButtonOf(screen, LocalizedString("share_game", "ゲームシェア"));
        tapButtonOf(screen, LocalizedString("share_game", "ゲームシェア"));
        ASSERT_EQ(hostCalls("commonShare"), 2);
        EXPECT_EQ(host().callsTo("commonShare")[1].args,
                  (std::vector<HostArg>{HostText(c.text), HostText{}}));
        EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{"ogg/button.ogg", "ogg/button.ogg"}));
        EXPECT_EQ(engine::Director::instance().runningScene()->children().front().get(), &screen);
    }
}

TEST_F(ShareLayerTest, CopyPutsTheAddressOnTheClipboardWithItsNotice) {
    ShareLayer& screen = show();
    host().clearCalls();
    tapButtonOf(screen, LocalizedString("CopyStoreURL", "ストアURLコピー"));
    ASSERT_EQ(hostCalls("copyText"), 1);
    EXPECT_EQ(
        host().callsTo("copyText")[0].args,
        (std::vector<HostArg>{HostText(Helper::getShareURL()),
                              HostText(LocalizedString("Copied_in_a_clip_board", "クリップボードコピー"))}));
}

TEST_F(ShareLayerTest, TheButtonsStandAboveOneAnotherAndTheAdsAreSet) {
    host().clearCalls();
    ShareLayer& screen = show();
    EXPECT_EQ(hostCalls("showFooterAd"), 1);
    EXPECT_EQ(hostCalls("hideRectangleAd"), 1);
    const float b = Helper::getDownBlank();
    const struct {
        const char* key;
        float bottom;
    } cases[] = {{"Back", b + 20.0f},
                 {"share_game", b + 20.0f + 159.0f + 20.0f},
                 {"CopyStoreURL", b + 20.0f + 159.0f + 20.0f + 150.0f + 20.0f}};
    for (const auto& c : cases) {
        const engine::Label* label = findLabel(screen, LocalizedString(c.key, ""));
        ASSERT_NE(label, nullptr) << c.key;
        const engine::Node& button = *label->parent();
        EXPECT_EQ(button.getBoundingBox().origin.y, c.bottom) << c.key;
        EXPECT_EQ(worldCentre(button).x, 320.0f) << c.key;
    }
}

TEST_F(ShareLayerTest, TheBackKeyAndTheBackButtonLeadToTheMainMenu) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "back key" : "Back button");
        ShareLayer& screen = show();
        audio().clear();
        if (key) {
            pressBack();
        } else {
            tapButtonOf(screen, LocalizedString("Back", "戻る"));
        }
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"ogg/button.ogg"});
        EXPECT_TRUE(engine::Director::instance().isTransitioning());
        runFrames(18);
        EXPECT_EQ(engine::Director::instance().runningScene()->children().front()->getName(), "MenuLayer");
    }
}

} // namespace
