// The watch that keeps the action stage's figures for the headless player's summary.
#include "action/StageWatch.h"

#include "action/CoinGetLayer.h"
#include "screens/Screen.h"

void StageWatch::observe() {
    const auto* stage = dynamic_cast<const CoinGetLayer*>(runningScreen());
    if (stage == nullptr) {
        return;
    }
    seen_ = true;
    stage_ = stage->stage;
    coins_ = stage->coins;
    timeOver_ = stage->timeOver;
}

std::string StageWatch::summaryLine() const {
    return "summary: stage " + std::to_string(stage_) + " coins=" + std::to_string(coins_) +
           " timeOver=" + (timeOver_ ? "yes" : "no");
}
