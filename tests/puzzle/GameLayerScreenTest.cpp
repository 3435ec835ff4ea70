// The puzzle screen's layout by board height, and the how-to-play panel and its rounds.
#include "tests/puzzle/PuzzleFixture.h"

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "tests/support/CaseNames.h"

namespace {

class GameLayerScreenTest : public PuzzleFixture, public ::testing::WithParamInterface<float> {};

TEST_P(GameLayerScreenTest, ElementsSitWhereTheBoardHeightPutsThem) {
    const float h = GetParam();
    setScreen({640.0f, h}, {640.0f, h});
    GameLayer* board = makeBoard(0);
    ASSERT_NE(board, nullptr);
    const float margin = (h - 960.0f) * 0.5f;
    const float boardY = margin + 80.0f;
    const float top = boardY + 7.0f * 88.0f;

    EXPECT_FLOAT_EQ(board->bottomMargin, margin);
    EXPECT_FLOAT_EQ(board->boardY, boardY);
    EXPECT_EQ(board->tileAt(0, 0)->getPosition(), (engine::Vec2{12.0f, boardY}));
    EXPECT_EQ(board->tileAt(6, 6)->getPosition(), (engine::Vec2{12.0f + 6 * 88.0f, boardY + 6 * 88.0f}));
    EXPECT_EQ(board->widgets().runner->getPosition(), (engine::Vec2{40.0f, top + 50.0f}));
    EXPECT_EQ(board->widgets().runner->getLocalZOrder(), 100);

    EXPECT_EQ(board->widgets().scoreLabel->getPosition(), (engine::Vec2{620.0f, h - 10.0f}));
    EXPECT_EQ(board->widgets().scoreLabel->getAnchorPoint(), (engine::Vec2{1.0f, 1.0f}));
    EXPECT_EQ(board->widgets().maxComboLabel->getPosition(), (engine::Vec2{620.0f, h - 110.0f}));
    EXPECT_EQ(board->widgets().timeLabel->getPosition(), (engine::Vec2{346.0f, top + 46.0f}));
    EXPECT_EQ(board->widgets().coinStepLabel->getPosition(), (engine::Vec2{70.0f, top + 34.0f}));

    EXPECT_EQ(board->widgets().redFlash->getPosition(), (engine::Vec2{0.0f, boardY - 40.0f}));
    EXPECT_EQ(board->widgets().redFlash->getContentSize(), (engine::Size{640.0f, 80.0f + 616.0f}));
    EXPECT_FALSE(board->widgets().redFlash->isVisible());
    EXPECT_EQ(board->widgets().rowFlash->getPosition(), (engine::Vec2{0.0f, boardY}));

    // The bars sit in their wells: the time bar full, the coin bar empty.
    EXPECT_EQ(board->widgets().timeBar->getContentSize(), (engine::Size{240.0f, 14.0f}));
    EXPECT_EQ(board->widgets().coinBar->getContentSize(), (engine::Size{0.0f, 14.0f}));
    EXPECT_EQ(board->widgets().timeBar->parent()->parent()->getPosition(),
              (engine::Vec2{386.0f, top + 10.0f}));
    EXPECT_EQ(board->widgets().coinBar->parent()->parent()->getPosition(),
              (engine::Vec2{140.0f, top + 10.0f}));

    EXPECT_EQ(board->widgets().countdownBand->getPosition(), (engine::Vec2{0.0f, margin + 390.0f}));
    EXPECT_EQ(board->widgets().countdownBand->getContentSize(), (engine::Size{640.0f, 120.0f}));
    EXPECT_EQ(board->widgets().countdownBand->getLocalZOrder(), 100);
    EXPECT_EQ(board->widgets().startLabel->getPosition(), (engine::Vec2{960.0f, 60.0f}));
    EXPECT_EQ(board->widgets().countLabel->getPosition(), (engine::Vec2{320.0f, 60.0f}));
    EXPECT_FALSE(board->widgets().countLabel->isVisible());
    EXPECT_FALSE(board->widgets().startLabel->isVisible());
    // White on the pale see-through band needs a dark edge to be read, and the band's see-through
    // fill must not fade the texts on it (a node's opacity carries over to its children).
    EXPECT_GT(board->widgets().countLabel->getOutlineWidth(), 0);
    EXPECT_GT(board->widgets().startLabel->getOutlineWidth(), 0);
    for (const engine::Node* n = board->widgets().startLabel; n != nullptr; n = n->parent()) {
        EXPECT_EQ(n->getOpacity(), 255);
    }

    EXPECT_EQ(board->widgets().howToPlayPanel->getPosition(), (engine::Vec2{320.0f, boardY + 20.0f}));
    EXPECT_EQ(board->widgets().howToPlayButton->getPosition(), (engine::Vec2{320.0f, margin + 200.0f}));
    EXPECT_EQ(board->widgets().resultButton->getPosition(), (engine::Vec2{320.0f, -300.0f}));
    EXPECT_FALSE(board->widgets().pauseButton->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Bands, GameLayerScreenTest, ::testing::Values(960.0f, 1136.0f, 1252.0f), BandName());

class HowToPlayTest : public PuzzleFixture {};

TEST_F(HowToPlayTest, ButtonsSwapPanelAndBandOnlyDuringTheCountdown) {
    GameLayer* board = makeBoard(1);
    ASSERT_NE(board, nullptr);
    // A fresh profile needs help: the panel shows, the band and its button wait.
    ASSERT_TRUE(board->widgets().howToPlayPanel->isVisible());
    EXPECT_FALSE(board->widgets().countdownBand->isVisible());
    EXPECT_FALSE(board->widgets().howToPlayButton->isVisible());

    const engine::Vec2 ok = board->widgets().howToPlayPanel->convertToWorldSpace({284.0f, 60.0f});
    tap(ok);
    EXPECT_FALSE(board->widgets().howToPlayPanel->isVisible());
    EXPECT_TRUE(board->widgets().countdownBand->isVisible());
    EXPECT_TRUE(board->widgets().howToPlayButton->isVisible());

    tap(board->widgets().howToPlayButton->getPosition());
    EXPECT_TRUE(board->widgets().howToPlayPanel->isVisible());
    EXPECT_FALSE(board->widgets().countdownBand->isVisible());

    board->countingDown = false;
    tap(ok);
    EXPECT_TRUE(board->widgets().howToPlayPanel->isVisible());
    EXPECT_FALSE(board->widgets().countdownBand->isVisible());
    EXPECT_FALSE(board->widgets().howToPlayButton->isVisible());
}

TEST_F(HowToPlayTest, PanelIsShownForAModesFirstThreeRounds) {
    for (int round = 1; round <= 4; ++round) {
        GameLayer* board = makeBoard(2);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->widgets().howToPlayPanel->isVisible(), round <= 3) << round;
        EXPECT_NE(board->widgets().countdownBand->isVisible(), board->widgets().howToPlayPanel->isVisible())
            << round;
    }
}

} // namespace
