// The desktop host's placeholders as drawn: banner, interstitial, language, notice, video count.
#include "desktop/DesktopOverlay.h"

#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "desktop/DesktopHost.h"
#include "desktop/UrlOpener.h"
#include "engine/core/Device.h"
#include "engine/render/SdlRenderer.h"
#include "services/LocalizedString.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The game's part of a frame: the whole design area in white, so what the overlay puts on top
// shows in the pixels.
engine::DrawList whiteGame() {
    engine::DrawList list;
    const engine::Color4 white{255, 255, 255, 255};
    const engine::Vertex corners[4] = {
        {0.0f, 0.0f, 0.0f, 0.0f, white},
        {640.0f, 0.0f, 0.0f, 0.0f, white},
        {640.0f, 1136.0f, 0.0f, 0.0f, white},
        {0.0f, 1136.0f, 0.0f, 0.0f, white},
    };
    list.addQuad(nullptr, corners);
    return list;
}

class DesktopOverlayTest : public engine::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::test::addGameData());
        useLanguage("en");
        renderer = engine::SdlRenderer::createHeadless({640.0f, 1136.0f});
        ASSERT_NE(renderer, nullptr);
        host = std::make_unique<DesktopHost>(DesktopHost::Config{}, opener, [](const std::string&) {});
        Host::setCurrent(host.get());
        overlay = std::make_unique<DesktopOverlay>(*host, renderer.get());
    }
    void TearDown() override {
        useLanguage("en");
        Host::setCurrent(nullptr);
        overlay.reset();
        host.reset();
        renderer.reset();
        EngineFixture::TearDown();
    }

    static void useLanguage(const char* code) {
        engine::Device::setLanguage(code);
        LocalizedStringReset();
    }

    // The red channel of a frame pixel after drawing the white game with the overlay on top.
    int redAt(int x, int y) {
        overlay->render(whiteGame());
        return renderer->readPixel(x, y).r;
    }

    UrlOpener opener;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<DesktopOverlay> overlay;
};

TEST_F(DesktopOverlayTest, BannerCoversTheBottomOnlyWhileShown) {
    // The banner is 91 pixels high on a 1136-pixel frame.
    EXPECT_EQ(redAt(5, 1130), 255);
    EXPECT_EQ(overlay->bannerLabel(), nullptr) << "a placeholder never shown opens no font";
    AdControl::showFooterAd();
    EXPECT_LT(redAt(5, 1130), 80);
    EXPECT_LT(redAt(5, 1136 - 89), 80);
    EXPECT_EQ(redAt(5, 1136 - 93), 255);
    EXPECT_EQ(overlay->bannerLabel()->getString(), "Ad banner");
    AdControl::hideFooterAd();
    EXPECT_EQ(redAt(5, 1130), 255);
}

TEST_F(DesktopOverlayTest, InterstitialDimsTheGameUnderAnOpaquePanel) {
    AdControl::showRectangleAd();
    AdControl::showInterstitialAd();
    // Above the panel: the white game under the dimmer.
    const int dimmed = redAt(320, 100);
    EXPECT_GT(dimmed, 40);
    EXPECT_LT(dimmed, 90);
    // The panel's corner lies over the rectangle placeholder and must hide it entirely.
    EXPECT_GE(redAt(90, 780), 240);
    EXPECT_EQ(overlay->panelTitle()->getString(), "Interstitial ad");

    host->click({320.0f, 500.0f});
    EXPECT_EQ(redAt(320, 100), 255);
}

// The placeholders speak the game's language.
TEST_F(DesktopOverlayTest, ThePlaceholdersFollowTheGamesLanguage) {
    useLanguage("ja");
    AdControl::showFooterAd();
    AdControl::showInterstitialAd();
    engine::DrawList list;
    overlay->drawInto(list);
    EXPECT_EQ(overlay->bannerLabel()->getString(), "広告バナー");
    EXPECT_EQ(overlay->panelTitle()->getString(), "全画面広告");
    EXPECT_EQ(overlay->panelBody()->getString(), "クリックで閉じます");
    host->click({320.0f, 500.0f});
    AppPlatform::sendScore(1, 4321);
    AppPlatform::showLeaderBoard();
    overlay->drawInto(list);
    EXPECT_EQ(overlay->panelTitle()->getString(), "ランキング");
    EXPECT_EQ(overlay->panelBody()->getString(), "4つ消し: 4,321\n\nクリックで閉じます");
}

// A notice stays clear of the screens' buttons, which sit in the lower half (the share screen's
// Back button just above the banner).
TEST_F(DesktopOverlayTest, TheNoticeStaysClearOfTheLowerHalf) {
    AdControl::showFooterAd();
    AppPlatform::copyText("a link", "Copied");
    engine::DrawList list;
    overlay->drawInto(list);
    ASSERT_NE(overlay->toastLabel(), nullptr);
    EXPECT_EQ(overlay->toastLabel()->getString(), "Copied");
    const engine::Vec2 foot = overlay->toastLabel()->convertToWorldSpace({0.0f, 0.0f});
    EXPECT_GT(foot.y, 1136.0f / 2.0f);
}

TEST_F(DesktopOverlayTest, RewardVideoCountsDownWholeSeconds) {
    AdControl::showRewardAd();
    engine::DrawList list;
    overlay->drawInto(list);
    EXPECT_EQ(overlay->panelBody()->getString().substr(0, 8), "5 s left");
    for (int i = 0; i < 61; ++i) {
        host->update(kFrameSeconds);
    }
    overlay->drawInto(list);
    EXPECT_EQ(overlay->panelBody()->getString().substr(0, 8), "4 s left");
}

} // namespace
