// The puzzle bots: a whole greedy round the same each time, random rounds, the round watch, names.
#include "tests/puzzle/PuzzleFixture.h"

#include "bots/BotCatalogue.h"
#include "bots/PuzzleBot.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "puzzle/RoundWatch.h"

#include <memory>
#include <string>
#include <tuple>

namespace {

class PuzzleBotTest : public PuzzleFixture {
protected:
    struct Round {
        int score = 0;
        int coins = 0;
        int maxCombo = 0;
        bool timeUp = false;
        bool pushed = false;
        int gestures = 0;
        int risenFrame = -1;
        int pushedFrame = -1;
        std::string summary;
    };

    // One round from the screen's opening, played by the bot of `name` until it presses the result
    // button (or the frames run out).
    Round play(const std::string& name, std::uint32_t seed, int mode = 0) {
        engine::Random::seed(kSeed);
        GameLayer* board = makeBoard(mode);
        std::unique_ptr<Bot> bot = makeBot(name, seed);
        EXPECT_NE(bot, nullptr);
        RoundWatch watch;
        Round round;
        for (int frame = 0; frame < 4500 && !board->resultPushed; ++frame) {
            bot->beforeFrame();
            runFrames(1);
            watch.observe();
            if (round.risenFrame < 0 &&
                board->widgets().resultButton->getPositionY() >= board->bottomMargin + 200.0f) {
                round.risenFrame = frame;
            }
            if (board->resultPushed) {
                round.pushedFrame = frame;
            }
        }
        round = {board->score,     board->totalDelNum,  board->maxCombo,
                 board->timeUp,    board->resultPushed, static_cast<PuzzleBot*>(bot.get())->gestures(),
                 round.risenFrame, round.pushedFrame,   watch.summaryLine()};
        return round;
    }
};

TEST_F(PuzzleBotTest, GreedyBotPlaysAWholeRoundFromTheOpeningToTheResultButtonTheSameEachTime) {
    const Round first = play("greedy", 7);
    EXPECT_TRUE(first.timeUp);
    EXPECT_TRUE(first.pushed);
    EXPECT_GT(first.score, 0);
    EXPECT_GE(first.maxCombo, 1);
    EXPECT_GT(first.gestures, 20);
    // Pressed once the button had risen and stood for a second.
    ASSERT_GE(first.risenFrame, 0);
    EXPECT_GT(first.pushedFrame - first.risenFrame, 60);
    EXPECT_LT(first.pushedFrame - first.risenFrame, 66);
    EXPECT_EQ(first.summary, "summary: round score=" + std::to_string(first.score) +
                                 " coins=" + std::to_string(first.coins) +
                                 " maxCombo=" + std::to_string(first.maxCombo) + " timeUp=yes");

    const Round again = play("greedy", 7);
    EXPECT_EQ(std::tie(again.score, again.coins, again.maxCombo, again.gestures),
              std::tie(first.score, first.coins, first.maxCombo, first.gestures));
}

TEST_F(PuzzleBotTest, RandomBotPlaysARoundInEveryMode) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        const Round round = play("random", 100 + static_cast<std::uint32_t>(mode), mode);
        EXPECT_TRUE(round.timeUp);
        EXPECT_TRUE(round.pushed);
        EXPECT_GT(round.gestures, 50);
        EXPECT_GE(round.score, 0);
    }
}

TEST_F(PuzzleBotTest, RoundWatchKeepsTheFiguresOfARoundOnceItsSceneIsLeft) {
    GameLayer* board = makeBoard(1);
    RoundWatch watch;
    EXPECT_FALSE(watch.seen());
    board->score = 1234;
    board->totalDelNum = 56;
    board->maxCombo = 7;
    watch.observe();
    EXPECT_EQ(watch.summaryLine(), "summary: round score=1234 coins=56 maxCombo=7 timeUp=no");
    runEmptyScene();
    watch.observe();
    // A later round is not looked at.
    GameLayer* later = makeBoard(0);
    later->score = 1;
    later->timeUp = true;
    watch.observe();
    EXPECT_TRUE(watch.seen());
    EXPECT_EQ(watch.summaryLine(), "summary: round score=1234 coins=56 maxCombo=7 timeUp=no");
}

TEST_F(PuzzleBotTest, BotsByName) {
    EXPECT_NE(makeBot("random", 1), nullptr);
    EXPECT_NE(makeBot("greedy", 1), nullptr);
    EXPECT_EQ(makeBot("nobody", 1), nullptr);
    EXPECT_EQ(findBot("Greedy"), nullptr);
}

} // namespace
