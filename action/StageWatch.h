#pragma once

#include <string>

/// Keeps the figures of the action stage on screen: looked at after every frame, it copies them
/// while a stage is the running screen and keeps them once the run has gone on (to the result,
/// the stage selection); a stage played later takes their place. For the headless player's
/// closing summary.
class StageWatch {
public:
    /// Looks at the running screen; call after each frame.
    void observe();
    /// A stage has been on screen.
    bool seen() const { return seen_; }
    /// "summary: stage N coins=C timeOver=yes|no" for the last stage played.
    std::string summaryLine() const;

private:
    bool seen_ = false;
    int stage_ = 0;
    int coins_ = 0;
    bool timeOver_ = false;
};
