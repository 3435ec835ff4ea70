#pragma once

#include <string>

/// Keeps the figures of the puzzle round on screen: looked at after every frame, it copies them
/// while a round's scene is shown and keeps the last ones once that scene has been left (later
/// rounds are not looked at). For the headless player's closing summary.
class RoundWatch {
public:
    /// Looks at the running scene; call after each frame.
    void observe();
    /// A round has been on screen.
    bool seen() const { return seen_; }
    /// "summary: round score=S coins=C maxCombo=M timeUp=yes|no".
    std::string summaryLine() const;

    int score() const { return score_; }
    int coins() const { return coins_; }
    int maxCombo() const { return maxCombo_; }
    bool timeUp() const { return timeUp_; }

private:
    const void* round_ = nullptr;
    bool seen_ = false;
    bool left_ = false;
    int score_ = 0;
    int coins_ = 0;
    int maxCombo_ = 0;
    bool timeUp_ = false;
};
