// Item selection: choosing within the coins, locked items and modes, dialogs, idle and the banner.
#include "puzzle/SelectItemLayer.h"
#include "tests/screens/ScreenFixture.h"

#include "engine/core/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "puzzle/GameLayer.h"
#include "screens/InterstitialLayer.h"
#include "screens/MenuLayer.h"
#include "screens/ModalLayer.h"
#include "screens/ScrollLayer.h"
#include "services/Helper.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SelectItemLayerTest : public ScreenFixture {
protected:
    // Item selection for a player of `level` with `coins` in the purse, shown as the running scene.
    SelectItemLayer* open(int level, int coins) {
        Helper::saveMainLevel(level);
        Helper::saveCurrentCoin(coins);
        engine::Ref<SelectItemLayer> layer = SelectItemLayer::create();
        EXPECT_TRUE(layer);
        SelectItemLayer* raw = layer.get();
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        scene->addChild(layer);
        runScene(scene);
        return raw;
    }

    void tapItem(SelectItemLayer& screen, int index) {
        tap(screen.widgets().itemButtons[static_cast<std::size_t>(index)]->getPosition());
    }

    // The focus frame is on item `index`: over its column, the item's plate inside it.
    static bool ringsItem(SelectItemLayer& screen, int index) {
        const engine::Sprite& plate = *screen.widgets().itemButtons[static_cast<std::size_t>(index)];
        const engine::Vec2 at = screen.widgets().focusFrame->getPosition();
        const float half = screen.widgets().focusFrame->getContentSize().height / 2.0f;
        const float plateHalf = plate.getContentSize().height / 2.0f;
        return at.x == plate.getPositionX() && at.y - half <= plate.getPositionY() - plateHalf &&
               at.y + half >= plate.getPositionY() + plateHalf;
    }

    static std::string dialogText(SelectItemLayer& screen) {
        std::string text;
        for (const engine::Label* label : labelsUnder(*screen.modals.modal()->getPanel())) {
            text += "[" + label->getString() + "]";
        }
        return text;
    }

    int effects(const char* file) {
        std::vector<std::string> played = audio().effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }
};

TEST_F(SelectItemLayerTest, TheMainMenusPuzzleRowOpensIt) {
    Helper::finishFirstPlay(0);
    Helper::finishFirstPlay(1);
    engine::Ref<engine::Scene> menuScene = MenuLayer::sceneWithInt(0, 0, 0, 0, 0);
    ASSERT_TRUE(menuScene);
    auto* menu = dynamic_cast<MenuLayer*>(menuScene->children().front().get());
    ASSERT_NE(menu, nullptr);
    runScene(menuScene);
    menu->scrollLayer->setSelectedIndex(1);
    runFrames(40);
    engine::Scene* shown = engine::Director::instance().runningScene();
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(shown->children().empty());
    EXPECT_EQ(shown->children().front()->getName(), "SelectItemLayer");
}

TEST_F(SelectItemLayerTest, ItemsAreChosenWithinTheShownCoinsAndThePurseIsNotTouched) {
    SelectItemLayer* screen = open(0, 3000);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->widgets().coinLabel->getString(), "3,000");

    tapItem(*screen, 0);
    EXPECT_TRUE(screen->isSelected(0));
    EXPECT_FALSE(screen->widgets().itemButtons[0]->isVisible());
    EXPECT_EQ(screen->shownCoins, 1000);
    EXPECT_EQ(screen->widgets().coinLabel->getString(), "1,000");
    EXPECT_EQ(screen->widgets().descriptionLabel->getString(), Helper::getItemInfo(0).description);
    EXPECT_TRUE(ringsItem(*screen, 0));
    EXPECT_TRUE(screen->widgets().focusFrame->isVisible());

    // One beyond the shown coins is refused with its dialog.
    tapItem(*screen, 1);
    EXPECT_FALSE(screen->isSelected(1));
    ASSERT_TRUE(screen->modals.isOpen());
    EXPECT_EQ(dialogText(*screen), "[][Not enough coins][OK]");
    EXPECT_EQ(screen->widgets().coinLabel->getString(), "1,000");
    closeDialog(screen->modals);

    tapItem(*screen, 0);
    EXPECT_FALSE(screen->isSelected(0));
    EXPECT_EQ(screen->widgets().coinLabel->getString(), "3,000");
    tapItem(*screen, 1);
    EXPECT_EQ(screen->selectedItems(), (std::vector<int>{1}));
    EXPECT_EQ(effects("ogg/select.ogg"), 3);
    EXPECT_EQ(Helper::getCurrentCoin(), 3000);
}

TEST_F(SelectItemLayerTest, TheDialogKeepsTapsOffTheItemGridBeneathIt) {
    SelectItemLayer* screen = open(0, 0);
    tapItem(*screen, 0);
    ASSERT_TRUE(screen->modals.isOpen());
    // While the dialog grows and while it stands, taps on items change nothing beneath it.
    tapItem(*screen, 2);
    runFrames(10);
    tapItem(*screen, 1);
    EXPECT_EQ(screen->widgets().descriptionLabel->getString(), Helper::getItemInfo(0).description);
    EXPECT_TRUE(ringsItem(*screen, 0));
    closeDialog(screen->modals);
    tapItem(*screen, 2);
    EXPECT_EQ(screen->widgets().descriptionLabel->getString(), Helper::getItemInfo(2).description);
}

TEST_F(SelectItemLayerTest, LockedItemsTellTheirLevelAndTapsFindTheirColumnAndRow) {
    SelectItemLayer* screen = open(12, 100000);
    // Locks show for the items above level 12 only, tagged with their level.
    for (int i = 0; i < 8; ++i) {
        const ItemInfo info = Helper::getItemInfo(i);
        EXPECT_EQ(screen->widgets().locks[static_cast<std::size_t>(i)]->isVisible(), info.unlockLevel > 12)
            << i;
        EXPECT_EQ(screen->widgets().locks[static_cast<std::size_t>(i)]->getTag(), info.unlockLevel) << i;
    }
    EXPECT_NE(findLabel(*screen, "Lv.25〜"), nullptr);
    EXPECT_EQ(findLabel(*screen, "Lv.10〜"), nullptr);

    tapItem(*screen, 4);
    ASSERT_TRUE(screen->modals.isOpen());
    EXPECT_EQ(dialogText(*screen), "[Locked][Reach Lv.25 to unlock this!][OK]");
    EXPECT_FALSE(screen->isSelected(4));
    closeDialog(screen->modals);

    // Points of the band and the items they pick: the lower half of the band is the second row,
    // the gaps between plates belong to the column they fall in, the side margins to nobody.
    const float mid = screen->gridBottom + (screen->gridTop - screen->gridBottom) / 2.0f;
    struct Case {
        engine::Vec2 at;
        int item;
    };
    const Case cases[] = {
        {{189.0f, mid + 5.0f}, 0},
        {{191.0f, mid + 5.0f}, 1},
        {{189.0f, mid - 5.0f}, 4},
        {{579.0f, mid + 5.0f}, 3},
        {{61.0f, screen->gridBottom + 1.0f}, 4},
        {{59.0f, mid + 5.0f}, -1},
        {{581.0f, mid + 5.0f}, -1},
        {{300.0f, screen->gridTop + 1.0f}, -1},
        {{300.0f, screen->gridBottom - 1.0f}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        const std::string before = screen->widgets().descriptionLabel->getString();
        tap(c.at);
        const std::string expected = c.item < 0 ? before : Helper::getItemInfo(c.item).description;
        EXPECT_EQ(screen->widgets().descriptionLabel->getString(), expected);
        if (screen->modals.isOpen()) {
            closeDialog(screen->modals);
        }
    }
}

TEST_F(SelectItemLayerTest, ARedItemNeedsItsPlainOneBeforeTheRoundStarts) {
    struct Case {
        std::vector<int> items;
        bool starts;
    };
    const Case cases[] = {
        {{5}, false},   {{6}, false},   {{2, 5}, false}, {{1, 6}, false},
        {{1, 5}, true}, {{2, 6}, true}, {{7}, true},     {{0, 1, 2, 5, 6, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.items));
        SelectItemLayer* screen = open(60, 100000);
        runFrames(1);
        for (int item : c.items) {
            screen->select_item(item);
        }
        ASSERT_EQ(screen->selectedItems(), c.items);
        tap(worldCentre(*screen->widgets().modeButtons[2]));
        engine::Scene* running = engine::Director::instance().runningScene();
        auto* round = dynamic_cast<GameLayer*>(running->children().front().get());
        if (!c.starts) {
            EXPECT_EQ(round, nullptr);
            ASSERT_TRUE(screen->modals.isOpen());
            EXPECT_EQ(dialogText(*screen),
                      "[][Super items work together with their normal item: pick both!][OK]");
            continue;
        }
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->mode, 2);
        EXPECT_EQ(round->items, c.items);
        EXPECT_TRUE(engine::Director::instance().isTransitioning());
        runFrames(20);
        EXPECT_EQ(Helper::getCurrentCoin(), 100000) << "the round charges the prices, not this screen";
    }
}

TEST_F(SelectItemLayerTest, ALockedModeIsGreyDisabledAndShowsItsLevel) {
    struct Case {
        int level;
        std::vector<bool> usable;
    };
    const Case cases[] = {{4, {true, false, false}}, {5, {true, true, false}}, {20, {true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Helper::saveHighScore(1234, 1);
        Helper::saveHighScoreHash(Helper::calcHash(1234, 1), 1);
        SelectItemLayer* screen = open(c.level, 0);
        runFrames(1);
        for (int mode = 0; mode < 3; ++mode) {
            const engine::ImageButton* button = screen->widgets().modeButtons[static_cast<std::size_t>(mode)];
            const bool usable = c.usable[static_cast<std::size_t>(mode)];
            EXPECT_EQ(button->isEnabled(), usable) << mode;
            EXPECT_EQ(button->currentLook(),
                      usable ? engine::ImageButton::Look::Normal : engine::ImageButton::Look::Disabled);
            const std::string lockText = "Lv." + std::to_string(Helper::getModeUnlockLevel(mode)) + "〜";
            EXPECT_EQ(findLabel(*button, lockText) != nullptr, !usable) << mode;
            EXPECT_EQ(findLabel(*button, "Best") != nullptr, usable) << mode;
        }
        if (c.level >= 5) {
            EXPECT_NE(findLabel(*screen->widgets().modeButtons[1], "1,234"), nullptr);
        }
        // A tap on a locked mode starts nothing.
        if (!c.usable[2]) {
            tap(worldCentre(*screen->widgets().modeButtons[2]));
            EXPECT_EQ(engine::Director::instance().runningScene()->children().front().get(), screen);
        }
    }
}

TEST_F(SelectItemLayerTest, AMinuteIdleOpensTheResumePanelOnceAndThePanelHoldsTheBackKey) {
    SelectItemLayer* screen = open(0, 0);
    runFrames(60 * 60);
    EXPECT_EQ(screen->getChildByTag(10000), nullptr) << "sixty seconds are not more than a minute";
    runFrames(60);
    auto* panel = dynamic_cast<InterstitialLayer*>(screen->getChildByTag(10000));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getForm(), InterstitialLayer::Resume);
    EXPECT_EQ(panel->getLocalZOrder(), 2020);
    runFrames(62 * 60);
    int panels = 0;
    for (const engine::Ref<engine::Node>& child : screen->children()) {
        panels += child->getTag() == 10000 ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);

    // Coming back from the background while it is up adds nothing either.
    screen->enterForeground();
    EXPECT_EQ(screen->getChildByTag(10000), panel);

    audio().clear();
    pressBack();
    EXPECT_EQ(effects("ogg/button.ogg"), 0) << "the back key waits while the panel is up";

    tap(worldCentre(*panel->button(1)));
    EXPECT_EQ(screen->getChildByTag(10000), nullptr);
    EXPECT_FLOAT_EQ(screen->idle.idleSeconds(), 0.0f);
    pressBack();
    EXPECT_EQ(effects("ogg/button.ogg"), 1) << "the back key's own (the resume button plays none)";
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    EXPECT_EQ(engine::Director::instance().runningScene()->children().front()->getName(), "MenuLayer");
    EXPECT_FALSE(screen->isScheduled(&SelectItemLayer::checkSleep));
}

TEST_F(SelectItemLayerTest, InputAndDialogsKeepTheIdleTimerAtZero) {
    SelectItemLayer* screen = open(0, 0);
    runFrames(50 * 60);
    tap({320.0f, 50.0f});
    runFrames(30 * 60);
    EXPECT_EQ(screen->getChildByTag(10000), nullptr) << "the tap started the minute again";
    engine::Director::instance().events().keyPressed(engine::KeyCode::Menu);
    runFrames(59 * 60);
    EXPECT_EQ(screen->getChildByTag(10000), nullptr) << "so did the key";
    tapItem(*screen, 0);
    ASSERT_TRUE(screen->modals.isOpen());
    runFrames(120 * 60);
    EXPECT_EQ(screen->getChildByTag(10000), nullptr) << "a dialog holds the idle timer";
    audio().clear();
    pressBack();
    EXPECT_EQ(effects("ogg/button.ogg"), 0) << "the back key waits while a dialog stands";
}

TEST_F(SelectItemLayerTest, TheScreenAsksForTheBannerAndHidesTheRectangle) {
    host().clearCalls();
    open(0, 0);
    EXPECT_EQ(host().callsTo("showFooterAd").size(), 1u);
    EXPECT_EQ(host().callsTo("hideRectangleAd").size(), 1u);
    EXPECT_EQ(host().callsTo("retryLoadFooterAd").size(), 1u);
    EXPECT_EQ(host().callsTo("retryLoadRewardAd").size(), 1u);
}

TEST_F(SelectItemLayerTest, TheFirstPlayArrowBobsOverTheFirstMode) {
    SelectItemLayer* screen = open(0, 0);
    engine::Node* arrow = screen->getChildByTag(SelectItemLayer::kArrowTag);
    ASSERT_NE(arrow, nullptr);
    const float y0 = arrow->getPositionY();
    runFrames(25);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), y0 + 50.0f);
    runFrames(25);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), y0);
    runFrames(1);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), y0 + 2.0f);

    Helper::finishFirstPlay(0);
    SelectItemLayer* later = open(0, 0);
    EXPECT_EQ(later->getChildByTag(SelectItemLayer::kArrowTag), nullptr);
}

} // namespace

namespace {

// Every item's description stands clear above the grid once its item is focused: a two-line text
// rises rather than running down under the first row.
class ItemDescriptionTest : public SelectItemLayerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ItemDescriptionTest, EveryDescriptionStandsClearAboveTheGrid) {
    setLanguage(GetParam());
    SelectItemLayer* screen = open(100, 100000);
    for (int i = 0; i < 8; ++i) {
        tapItem(*screen, i);
        const engine::Label& text = *screen->widgets().descriptionLabel;
        ASSERT_EQ(text.getString(), Helper::getItemInfo(i).description) << "item " << i;
        EXPECT_GE(text.getBoundingBox().minY(), screen->gridTop) << "item " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ItemDescriptionTest, ::testing::Values("ja", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
