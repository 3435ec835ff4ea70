// The watch that keeps the puzzle round's figures for the headless player's summary.
#include "puzzle/RoundWatch.h"

#include "puzzle/GameLayer.h"
#include "screens/Screen.h"

void RoundWatch::observe() {
    if (left_) {
        return;
    }
    const auto* round = dynamic_cast<const GameLayer*>(runningScreen());
    if (round == nullptr || (seen_ && round != round_)) {
        // Once the round's scene has been replaced its figures stand as they were.
        left_ = seen_;
        return;
    }
    seen_ = true;
    round_ = round;
    score_ = round->score;
    coins_ = round->totalDelNum;
    maxCombo_ = round->maxCombo;
    timeUp_ = round->timeUp;
}

std::string RoundWatch::summaryLine() const {
    return "summary: round score=" + std::to_string(score_) + " coins=" + std::to_string(coins_) +
           " maxCombo=" + std::to_string(maxCombo_) + " timeUp=" + (timeUp_ ? "yes" : "no");
}
