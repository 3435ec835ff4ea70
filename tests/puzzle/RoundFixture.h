#pragma once

#include "tests/puzzle/PuzzleFixture.h"

#include <vector>

/// A board whose round has begun (the countdown run through the real frames), with helpers to lay
/// out known boards and to reach cells with a finger.
class RoundFixture : public PuzzleFixture {
protected:
    /// A board of `mode` built by the real factory, run through its countdown until play begins.
    GameLayer* startRound(int mode = 0, std::vector<int> items = {});
    /// Replaces every tile with a board at rest on which no two side neighbours share a colour, the
    /// ring at (ringCol, ringRow). Colours are taken from `palette` (at least three; default 1..7).
    void layOut(GameLayer& board, int ringCol = 3, int ringRow = 3, std::vector<int> palette = {});
    /// The design point at the centre of a cell.
    static engine::Vec2 centre(const GameLayer& board, int col, int row);
    /// Runs frames until no tile moves or fades and nothing is pending (at most `limit`); the
    /// frames run.
    int runUntilAtRest(GameLayer& board, int limit = 600);
    /// True when no tile moves, fades or waits to be removed.
    static bool atRest(const GameLayer& board);
};
