// The puzzle round frame by frame: countdown, items charged, the clock, swaps, scores and the end.
#include "tests/puzzle/RoundFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "puzzle/BoardCodes.h"
#include "puzzle/ResultLayer.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

class GameLayerRoundTest : public RoundFixture {
protected:
    int played(const std::string& file) {
        const std::vector<std::string> effects = audio().effectsPlayed();
        return static_cast<int>(std::count(effects.begin(), effects.end(), file));
    }

    // Sets the colours of the given cells; the first one has just arrived, so the next check pass
    // starts a group check from it.
    static void paint(GameLayer& board, std::initializer_list<std::pair<int, int>> cells, int type) {
        bool first = true;
        for (auto [col, row] : cells) {
            TileSprite* tile = board.tileAt(col, row);
            tile->type = type;
            if (first) {
                tile->status = board::kArrived;
                first = false;
            }
        }
    }

    // (combo, coins, score) each time the coins change, over `frames` frames.
    std::vector<std::tuple<int, int, int>> scoring(GameLayer& board, int frames) {
        std::vector<std::tuple<int, int, int>> changes;
        int coins = board.totalDelNum;
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            if (board.totalDelNum != coins) {
                coins = board.totalDelNum;
                changes.emplace_back(board.combo, board.totalDelNum, board.score);
            }
        }
        return changes;
    }
};

TEST_F(GameLayerRoundTest, CountdownShowsThreeTwoOneThenStartSlidesOutAndPlayBegins) {
    GameLayer* board = makeBoard(0);
    ASSERT_TRUE(board->widgets().howToPlayPanel->isVisible());
    // The panel holds the countdown until its OK.
    runFrames(100);
    EXPECT_EQ(board->countFrames, 0);
    board->howtoplay_ok();
    audio().clear();
    std::vector<std::pair<int, std::string>> shown;
    std::string last = "-";
    while (board->countingDown && board->countFrames < 400) {
        runFrames(1);
        std::string now = board->widgets().startLabel->isVisible() ? board->widgets().startLabel->getString()
                          : board->widgets().countLabel->isVisible()
                              ? board->widgets().countLabel->getString()
                              : "";
        if (now != last) {
            shown.emplace_back(board->countFrames, now);
            last = now;
        }
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, ""}, {60, "3"}, {120, "2"}, {180, "1"}, {240, "START!"}};
    EXPECT_EQ(shown, expected);
    // 1280 points at 1000 points a second: the 77th step takes the label past -320.
    EXPECT_EQ(board->countFrames, 317);
    EXPECT_FALSE(board->countingDown);
    EXPECT_TRUE(board->widgets().pauseButton->isVisible());
    EXPECT_FALSE(board->widgets().countdownBand->isVisible());
    EXPECT_FALSE(board->widgets().howToPlayButton->isVisible());
    EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{"ogg/countdown.ogg", "ogg/countdown.ogg",
                                                                 "ogg/countdown.ogg", "ogg/runaway.ogg"}));
}

TEST_F(GameLayerRoundTest, ItemsAreChargedOnceWhenPlayBeginsAndNeverBelowZero) {
    const struct {
        int purse;
        std::vector<int> items;
        int after;
    } cases[] = {
        {10000, {0, 3}, 6000}, {9000, {0, 5}, 2000}, {3000, {0, 5}, 0}, {3000, {5, 0}, 0}, {100, {}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.purse);
        Helper::saveCurrentCoin(c.purse);
        GameLayer* board = makeBoard(0, c.items);
        board->howtoplay_ok();
        while (board->countingDown) {
            ASSERT_EQ(Helper::getCurrentCoin(), c.purse) << "charged during the countdown";
            runFrames(1);
        }
        EXPECT_EQ(Helper::getCurrentCoin(), c.after);
        runFrames(120);
        EXPECT_EQ(Helper::getCurrentCoin(), c.after);
    }
}

TEST_F(GameLayerRoundTest, ClockShowsWholeSecondsCuesTheLastThreeAndEndsTheRound) {
    for (const std::vector<int>& items : {std::vector<int>{}, std::vector<int>{3}}) {
        GameLayer* board = startRound(0, items);
        const int seconds = items.empty() ? 50 : 60;
        ASSERT_EQ(board->widgets().timeLabel->getString(), std::to_string(seconds));
        audio().clear();
        std::vector<std::string> labels;
        std::vector<float> bars;
        int frames = 0;
        while (!board->timeUp && frames < 4000) {
            const std::string before = board->widgets().timeLabel->getString();
            runFrames(1);
            ++frames;
            if (board->widgets().timeLabel->getString() != before) {
                labels.push_back(board->widgets().timeLabel->getString());
                bars.push_back(board->widgets().timeBar->getContentSize().width);
            }
        }
        std::vector<std::string> expected;
        for (int n = seconds - 1; n >= 0; --n) {
            expected.push_back(std::to_string(n));
        }
        EXPECT_EQ(labels, expected);
        EXPECT_NEAR(frames, seconds * 60, 1);
        EXPECT_FLOAT_EQ(bars.front(), static_cast<float>(seconds - 1) * 240.0f / static_cast<float>(seconds));
        EXPECT_EQ(bars.back(), 0.0f);
        EXPECT_EQ(played("ogg/lastcountdown.ogg"), 3);
        EXPECT_EQ(played("ogg/dead.ogg"), 1);
        EXPECT_TRUE(board->widgets().redFlash->isVisible());
        runFrames(1);
        EXPECT_EQ(board->widgets().startLabel->getString(), "TIME UP!");
        EXPECT_TRUE(board->widgets().countdownBand->isVisible());
        EXPECT_FALSE(board->widgets().redFlash->isVisible());
    }
}

TEST_F(GameLayerRoundTest, SwapThatFormsNoGroupSlidesBack) {
    GameLayer* board = startRound();
    layOut(*board);
    TileSprite* a = board->tileAt(2, 2);
    TileSprite* b = board->tileAt(3, 2);
    swipe(centre(*board, 2, 2), centre(*board, 3, 2), 2);
    // On their way the two tiles cross, then come back.
    bool crossed = false;
    for (int i = 0; i < 30; ++i) {
        runFrames(1);
        crossed = crossed || a->getPosition() == board->cellPosition(3, 2);
    }
    EXPECT_TRUE(crossed);
    EXPECT_EQ(board->tileAt(2, 2), a);
    EXPECT_EQ(board->tileAt(3, 2), b);
    EXPECT_EQ(a->getPosition(), board->cellPosition(2, 2));
    EXPECT_EQ(b->getPosition(), board->cellPosition(3, 2));
    EXPECT_EQ(a->status, board::kAtRest);
    EXPECT_EQ(a->cellKey, board::cellKey(2, 2));
    EXPECT_EQ(board->totalDelNum, 0);
}

TEST_F(GameLayerRoundTest, SwapThatCompletesAGroupStaysAndTheGroupErases) {
    GameLayer* board = startRound();
    layOut(*board);
    // Row 0 reads 7 7 3 7: moving the last 7 left completes three.
    board->tileAt(0, 0)->type = 7;
    board->tileAt(1, 0)->type = 7;
    board->tileAt(3, 0)->type = 7;
    TileSprite* mover = board->tileAt(3, 0);
    TileSprite* partner = board->tileAt(2, 0);
    swipe(centre(*board, 3, 0), centre(*board, 2, 0), 2);
    int frames = 0;
    while (mover->delState == board::kAlive && frames++ < 30) {
        runFrames(1);
    }
    EXPECT_EQ(board->tileAt(2, 0), mover);
    EXPECT_EQ(board->tileAt(3, 0), partner);
    EXPECT_EQ(partner->getPosition(), board->cellPosition(3, 0));
    EXPECT_EQ(mover->delState, board::kErasing);
    EXPECT_EQ(board->tileAt(0, 0)->delState, board::kErasing);
    EXPECT_EQ(board->tileAt(1, 0)->delState, board::kErasing);
    EXPECT_EQ(partner->delState, board::kAlive);
    EXPECT_EQ(board->totalDelNum, 3);
    EXPECT_EQ(board->score, 3000);
}

TEST_F(GameLayerRoundTest, FirstEraseScoresTenTimesAndACascadeElevenThenTheComboResets) {
    GameLayer* board = startRound();
    layOut(*board);
    // Column 0 from the bottom: 1 1 1 2 2, with a 2 at (1, 0). The three 1s erase; the two 2s fall
    // onto row 0 and 1 beside the 2 and erase in turn before the board has come to rest.
    paint(*board, {{0, 0}, {0, 1}, {0, 2}}, 1);
    paint(*board, {{1, 0}, {0, 3}, {0, 4}}, 2);
    board->tileAt(1, 0)->status = board::kAtRest;
    const auto changes = scoring(*board, 200);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_tuple(1, 3, 3000));
    EXPECT_EQ(changes[1], std::make_tuple(2, 6, 6300));
    EXPECT_EQ(board->widgets().maxComboLabel->getString(),
              std::string(LocalizedString("MAX_COMBO", "")) + ": " + std::to_string(board->maxCombo));
    runUntilAtRest(*board);
    runFrames(1);
    EXPECT_EQ(board->combo, 0);
    EXPECT_GE(board->maxCombo, 2);
    // At rest the board is whole again: every cell holds one tile, on its cell.
    EXPECT_EQ(board->tiles.size(), 98u);
    for (const auto& [key, tile] : board->tiles) {
        EXPECT_EQ(tile->cellKey, key);
        EXPECT_EQ(tile->getPosition(), board->cellPosition(board::colOf(key), board::rowOf(key)));
    }
}

TEST_F(GameLayerRoundTest, GroupOfFiveInModeTwoEarnsFifteenCoins) {
    GameLayer* board = startRound(2);
    layOut(*board);
    paint(*board, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1);
    const auto changes = scoring(*board, 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_tuple(1, 15, 15000));
    EXPECT_EQ(board->widgets().coinLabel->getString().find("(×3): 15") != std::string::npos, true)
        << board->widgets().coinLabel->getString();
}

TEST_F(GameLayerRoundTest, PassingACoinStepStartsTheRunnerOnceAndItClearsItsRow) {
    GameLayer* board = startRound();
    layOut(*board);
    board->totalDelNum = 198;
    paint(*board, {{0, 0}, {1, 0}, {2, 0}}, 7);
    runFrames(1);
    EXPECT_EQ(board->totalDelNum, 201);
    EXPECT_TRUE(board->runnerComing);
    EXPECT_EQ(board->widgets().coinStepLabel->getString(), "1/200");
    EXPECT_FLOAT_EQ(board->widgets().coinBar->getContentSize().width, 0.8f);
    const int row = board->runnerRow;
    int frames = 0;
    while (played("ogg/runner.ogg") == 0 && frames++ < 300) {
        runFrames(1);
        // Nothing else passes a coin step: the runner is not started again on the way.
        EXPECT_EQ(board->runnerRow, row);
    }
    ASSERT_LT(frames, 300);
    EXPECT_FALSE(board->runnerComing);
    EXPECT_TRUE(board->widgets().rowFlash->isVisible());
    EXPECT_EQ(board->widgets().rowFlash->getPositionY(), board->boardY + 88.0f * static_cast<float>(row));
    EXPECT_EQ(board->widgets().runner->getPositionY(), board->boardY + 88.0f * static_cast<float>(row));
    // Arrived this frame: its row cleared in the same frame's check pass, and only its row.
    for (int col = 0; col < 7; ++col) {
        for (int r = 0; r < 7; ++r) {
            const TileSprite* tile = board->tileAt(col, r);
            if (board::isColour(tile->type) && !(row != 0 && r == 0 && col < 3)) {
                EXPECT_EQ(tile->delState == board::kErasing, r == row) << col << "," << r;
            }
        }
    }
    // It runs across as the flash fades, then goes home.
    runFrames(10);
    EXPECT_FLOAT_EQ(board->widgets().runner->getPositionX(), 100.0f * 640.0f / 255.0f + 40.0f);
    runFrames(30);
    EXPECT_FALSE(board->widgets().rowFlash->isVisible());
    EXPECT_EQ(board->widgets().runner->getPosition(), board->runnerHome);
}

TEST_F(GameLayerRoundTest, ResultButtonRisesAfterTimeUpWithBombsAndLightningLeftAndWorksOnce) {
    GameLayer* board = startRound(0, {5});
    layOut(*board);
    place(*board, 1, 1, board::kBomb);
    place(*board, 5, 5, board::kLightning);
    place(*board, 3, 5, board::kColourBomb);
    board->timeLeft = 0.05f;
    // Every new tile would be a special if refills after time up were not colours only.
    board->specialOdds = {1, 1, 1};
    board->specialMade = {0, 0, 0};
    board->specialMax = {1000, 1000, 1000};
    audio().clear();
    std::vector<float> rising;
    int frames = 0;
    while (board->isScheduled(&GameLayer::startGame) && frames++ < 3000) {
        const float y = board->widgets().resultButton->getPositionY();
        runFrames(1);
        if (board->widgets().resultButton->getPositionY() != y) {
            rising.push_back(board->widgets().resultButton->getPositionY());
        }
    }
    ASSERT_LT(frames, 3000);
    EXPECT_TRUE(board->timeUp);
    const float top = board->bottomMargin + 200.0f;
    EXPECT_EQ(rising, (std::vector<float>{-200.0f, -100.0f, 0.0f, 100.0f, 200.0f, top}));
    EXPECT_EQ(played("ogg/bomb.ogg"), 1);
    EXPECT_EQ(played("ogg/thunder.ogg"), 1);
    EXPECT_EQ(played("ogg/getstar.ogg"), 1);
    // Every special went off and the refills after time up were colours only.
    for (const auto& [key, tile] : board->tiles) {
        EXPECT_FALSE(board::isSpecial(tile->type)) << "special left at " << key;
    }
    EXPECT_EQ(board->tiles.size(), 98u);

    // A swipe after the time is up does nothing.
    TileSprite* tile = board->tileAt(0, 2);
    swipe(centre(*board, 0, 2), centre(*board, 1, 2), 2);
    EXPECT_EQ(tile->status, board::kAtRest);

    audio().clear();
    const engine::Vec2 button = board->widgets().resultButton->convertToWorldSpace({0.0f, 0.0f});
    const int score = board->score;
    const int coins = board->totalDelNum;
    const int maxCombo = board->maxCombo;
    tap(button);
    EXPECT_TRUE(board->resultPushed);
    // The result screen takes the round's figures; the round's scene fades out under it.
    engine::Scene* result = engine::Director::instance().runningScene();
    ASSERT_NE(result, nullptr);
    auto* layer = dynamic_cast<ResultLayer*>(result->children().front().get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(std::tie(layer->mode, layer->score, layer->coins, layer->maxCombo),
              std::tie(board->mode, score, coins, maxCombo));
    EXPECT_TRUE(engine::Director::instance().isTransitioning());
    // Only the first press counts.
    board->push_result();
    EXPECT_EQ(engine::Director::instance().runningScene(), result);
    EXPECT_EQ(played("ogg/button.ogg"), 1);
}

} // namespace
