#pragma once

#include "tests/action/StageProbe.h"

#include <vector>

/// The level checker's searches over button inputs, frame by frame through the runner's movement rules.
///
/// Reachability walks a graph of standing places: from each one it tries walking a few steps
/// either way (and, off a ledge, the jump left in the air at several moments) and jumps with
/// every combination of held buttons before and after a switch, each run until the runner
/// stands again. Any coin the pickup points touch on the way is reachable: the inputs that got
/// there are a real run. A coin reported unreachable may still be reachable by inputs the
/// search did not try; the maps keep their coins where these plain moves get them.
///
/// The 30-second run is a beam search over the round's 1800 frames, choosing the held button
/// and the jump every few frames and keeping the runs that hold the most coins. What it finds
/// is a real run, so its share is a lower bound for a perfect run.
namespace stagesearch {

struct Reach {
    std::vector<bool> reached; ///< by coin
    int reachedCount = 0;
    int standingPlaces = 0; ///< places of the graph visited
};

struct BestRun {
    int worth = 0;
    int coinsTaken = 0;
};

/// Settles the runner from the stage's start (no input until it stands) and returns that state.
StageProbe::State startState(StageProbe& probe);
/// Which coins can be reached from `start`.
Reach reachableCoins(StageProbe& probe, const StageProbe::State& start);
/// The most coins found in `frames` frames from `start` (1800 for the round), with a beam of
/// `width` runs, choosing every `decisionFrames` frames.
BestRun bestRun(StageProbe& probe, const StageProbe::State& start, int frames, int width, int decisionFrames);

} // namespace stagesearch
