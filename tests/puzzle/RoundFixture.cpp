// A board whose round has begun, with helpers for known boards and a finger on cells.
#include "tests/puzzle/RoundFixture.h"

#include "engine/scene/Sprite.h"
#include "puzzle/BoardCodes.h"

GameLayer* RoundFixture::startRound(int mode, std::vector<int> items) {
    GameLayer* board = makeBoard(mode, std::move(items));
    if (board == nullptr) {
        return nullptr;
    }
    if (board->widgets().howToPlayPanel->isVisible()) {
        board->howtoplay_ok();
    }
    for (int frame = 0; frame < 400 && board->countingDown; ++frame) {
        runFrames(1);
    }
    EXPECT_FALSE(board->countingDown);
    return board;
}

void RoundFixture::layOut(GameLayer& board, int ringCol, int ringRow, std::vector<int> palette) {
    if (palette.empty()) {
        palette = {1, 2, 3, 4, 5, 6, 7};
    }
    const int n = static_cast<int>(palette.size());
    clearTiles(board);
    for (int col = 0; col < board::kColumns; ++col) {
        for (int row = 0; row < board::kRows; ++row) {
            // Side neighbours differ by 1 (across) or 2 (up and down) places in the palette.
            const int type = col == ringCol && row == ringRow
                                 ? board::kRing
                                 : palette[static_cast<std::size_t>((col + 2 * row) % n)];
            TileSprite* tile = place(board, col, row, type);
            if (type == board::kRing) {
                board.reorderChild(tile, GameLayer::kRingZ);
            }
        }
    }
    board.busy = false;
}

engine::Vec2 RoundFixture::centre(const GameLayer& board, int col, int row) {
    return board.cellPosition(col, row) + engine::Vec2{GameLayer::tileW / 2.0f, GameLayer::tileH / 2.0f};
}

bool RoundFixture::atRest(const GameLayer& board) {
    if (board.busy || board.colorBombColor != 0 || board.bombKey != -1 || board.lightningCol != -1) {
        return false;
    }
    for (const auto& [key, tile] : board.tiles) {
        if (tile->status == board::kMoving || tile->status == board::kArrived ||
            tile->delState != board::kAlive) {
            return false;
        }
    }
    return true;
}

int RoundFixture::runUntilAtRest(GameLayer& board, int limit) {
    int frames = 0;
    do {
        runFrames(1);
        ++frames;
    } while (!atRest(board) && frames < limit);
    return frames;
}
