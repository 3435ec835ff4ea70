#pragma once

#include "puzzle/GameLayer.h"
#include "tests/support/EngineFixture.h"

#include <utility>
#include <vector>

/// The headless engine with the puzzle's sprite sheets loaded and helpers to lay out small boards.
class PuzzleFixture : public engine::EngineFixture {
public:
    /// Adds the game's resource folder to the search paths (once) and loads the board's sheets.
    static bool loadBoardData();

protected:
    void SetUp() override;

    /// A board of `mode` built by the real factory, shown as the running scene.
    GameLayer* makeBoard(int mode, std::vector<int> items = {});
    /// Removes every tile from the board and its map.
    static void clearTiles(GameLayer& board);
    /// Puts a tile of `type` at rest on (col, row).
    static TileSprite* place(GameLayer& board, int col, int row, int type, int status = 0);
    /// Runs the group check the round loop starts from the tile at (col, row).
    static void startGroupCheck(GameLayer& board, int col, int row);
};
