#pragma once

#include <string>
#include <vector>

/// The level checker: for one stage, every coin's reachability from the start, the best
/// 30-second run found and what the runner bot collects in a real round.
struct StageReport {
    int stage = 0;
    int coinTiles = 0;
    int coinWorth = 0;    ///< all the stage's coins, as the round counts them
    int reachedTiles = 0; ///< coin tiles the search reached from the start
    int standingPlaces = 0;
    std::vector<std::string> unreachable; ///< "column,row" of each coin not reached
    int bestWorth = -1;                   ///< coins of the best 30-second run found; -1 when not searched
    int botWorth = -1;                    ///< coins the runner bot took in a real round; -1 when not run
    std::string fault;                    ///< why the stage could not be checked, empty when it was
};

/// Checks stage `stage` in the running headless engine (game data on the search path, the shared
/// sprite sheets loaded). `best` adds the 30-second beam search, `bot` a real round by the bot.
StageReport checkStage(int stage, bool best, bool bot);
/// One line of the report.
std::string reportLine(const StageReport& report);
