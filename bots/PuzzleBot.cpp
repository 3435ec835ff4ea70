// The puzzle bot: the round's panels and buttons pressed, the board read and the best touch chosen.
#include "bots/PuzzleBot.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Sprite.h"
#include "puzzle/BoardCodes.h"
#include "puzzle/BoardRules.h"
#include "puzzle/GameLayer.h"
#include "screens/Screen.h"

#include <array>
#include <vector>

namespace {

// A swipe's finger goes this far, in two moves (the first one short of the threshold).
constexpr float kSwipeReach = 40.0f;
constexpr float kSwipeFirstMove = 15.0f;
// Moves a ring drag takes to reach its goal.
constexpr int kDragMoves = 3;
// Frames the result button must have stood at its height before it is pressed.
constexpr int kStandFrames = 60;
// Frames the greedy player looks at a board at rest before it moves; the random one waits up to
// this many times two between gestures.
constexpr int kGreedyThink = 2;
constexpr std::uint32_t kRandomPause = 40;

using Grid = std::array<std::array<int, board::kVisibleRows>, board::kColumns>;
// Cells already counted by one group search, indexed like `Grid`.
using Seen = std::array<std::array<bool, board::kVisibleRows>, board::kColumns>;
constexpr int kUnknown = -1;

// The round on screen, or null.
GameLayer* runningRound() {
    return dynamic_cast<GameLayer*>(runningScreen());
}

const engine::ImageButton* firstButton(const engine::Node* node) {
    if (const auto* button = dynamic_cast<const engine::ImageButton*>(node)) {
        return button;
    }
    for (const engine::Ref<engine::Node>& child : node->children()) {
        if (const engine::ImageButton* button = firstButton(child.get())) {
            return button;
        }
    }
    return nullptr;
}

engine::Vec2 buttonCentre(const engine::ImageButton& button) {
    const engine::Size size = button.getContentSize();
    return button.convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

engine::Vec2 cellCentre(const GameLayer& board, int col, int row) {
    return board.cellPosition(col, row) + engine::Vec2{GameLayer::tileW / 2.0f, GameLayer::tileH / 2.0f};
}

// Nothing moves, fades or waits to be applied: a finger can act on what it sees.
bool atRest(const GameLayer& board) {
    if (board.busy || board.ringHeld || board.colorBombColor != 0 || board.bombKey != -1 ||
        board.lightningCol != -1) {
        return false;
    }
    for (const auto& [key, tile] : board.tiles) {
        if (tile->status != board::kAtRest || tile->delState != board::kAlive) {
            return false;
        }
    }
    return true;
}

Grid readGrid(const GameLayer& board) {
    Grid grid{};
    for (int col = 0; col < board::kColumns; ++col) {
        for (int row = 0; row < board::kVisibleRows; ++row) {
            const TileSprite* tile = board.tileAt(col, row);
            const bool still =
                tile != nullptr && tile->status == board::kAtRest && tile->delState == board::kAlive;
            grid[col][row] = still ? tile->type : kUnknown;
        }
    }
    return grid;
}

// Tiles of the connected set of like colour through (col, row), marked in `seen`.
int groupThrough(const Grid& grid, int col, int row, Seen& seen) {
    const int colour = grid[col][row];
    if (!board::isColour(colour) || seen[col][row]) {
        return 0;
    }
    std::vector<board::Cell> open{{col, row}};
    seen[col][row] = true;
    int size = 0;
    while (!open.empty()) {
        const board::Cell at = open.back();
        open.pop_back();
        ++size;
        for (int dir = board::kUp; dir <= board::kLeft; ++dir) {
            const board::Cell next = board::neighbour(at, dir);
            if (next.col < 0 || next.col >= board::kColumns || next.row < 0 ||
                next.row >= board::kVisibleRows) {
                continue;
            }
            if (!seen[next.col][next.row] && grid[next.col][next.row] == colour) {
                seen[next.col][next.row] = true;
                open.push_back(next);
            }
        }
    }
    return size;
}

// Tiles a swap of the two cells would clear at once.
int swapClears(Grid grid, board::Cell a, board::Cell b, int groupSize) {
    std::swap(grid[a.col][a.row], grid[b.col][b.row]);
    Seen seen{};
    int cleared = 0;
    for (const board::Cell& at : {a, b}) {
        const int size = groupThrough(grid, at.col, at.row, seen);
        if (size >= groupSize) {
            cleared += size;
        }
    }
    return cleared;
}

int coloursWhere(const Grid& grid, const auto& hit) {
    int n = 0;
    for (int col = 0; col < board::kColumns; ++col) {
        for (int row = 0; row < board::kVisibleRows; ++row) {
            if (board::isColour(grid[col][row]) && hit(col, row)) {
                ++n;
            }
        }
    }
    return n;
}

// Tiles a special set off on (col, row) would clear; a colour bomb counts the average colour.
int specialClears(const GameLayer& board, const Grid& grid, int type, int col, int row) {
    switch (type) {
    case board::kLightning: {
        const std::array<int, 3> struck = board::struckColumns(col);
        return coloursWhere(grid, [&](int c, int) {
            return board.redLightning ? c == struck[0] || c == struck[1] || c == struck[2] : c == col;
        });
    }
    case board::kBomb:
        return coloursWhere(grid, [&](int c, int r) {
            return board::isBombed(board::cellKey(col, row), r, c, board.redBomb);
        });
    case board::kColourBomb:
        return coloursWhere(grid, [](int, int) { return true; }) / board::kLastColour;
    default:
        return 0;
    }
}

} // namespace

PuzzleBot::PuzzleBot(Policy policy, std::uint32_t seed) : policy_(policy), random_(seed) {}

std::uint32_t PuzzleBot::draw(std::uint32_t n) {
    return static_cast<std::uint32_t>(random_() % n);
}

void PuzzleBot::beforeFrame() {
    engine::Director& director = engine::Director::instance();
    if (!steps_.empty()) {
        const Step step = steps_.front();
        steps_.pop_front();
        send(step);
        return;
    }
    GameLayer* board = runningRound();
    if (board == nullptr || director.isTransitioning()) {
        return;
    }
    if (board->countingDown) {
        if (board->widgets().howToPlayPanel->isVisible()) {
            if (const engine::ImageButton* ok = firstButton(board->widgets().howToPlayPanel)) {
                tap(buttonCentre(*ok));
            }
        }
        return;
    }
    if (board->timeUp) {
        finishRound(*board);
        return;
    }
    // The pause panel is up: a player would have to choose; the bot never pauses, so it waits.
    if (!board->widgets().pauseButton->isVisible()) {
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    play(*board);
}

void PuzzleBot::finishRound(GameLayer& board) {
    if (board.resultPushed) {
        return;
    }
    const bool risen = board.widgets().resultButton->getPositionY() >= board.bottomMargin + 200.0f;
    stood_ = risen ? stood_ + 1 : 0;
    if (stood_ > kStandFrames) {
        if (const engine::ImageButton* button = firstButton(board.widgets().resultButton)) {
            tap(buttonCentre(*button));
        }
        stood_ = 0;
    }
}

void PuzzleBot::play(GameLayer& board) {
    if (policy_ == Policy::Greedy) {
        playGreedy(board);
    } else {
        playRandom(board);
    }
}

void PuzzleBot::playRandom(GameLayer& board) {
    wait_ = static_cast<int>(draw(kRandomPause));
    const int col = static_cast<int>(draw(board::kColumns));
    const int row = static_cast<int>(draw(board::kVisibleRows));
    const TileSprite* tile = board.tileAt(col, row);
    const engine::Vec2 at = cellCentre(board, col, row);
    if (tile != nullptr && tile->type == board::kRing) {
        drag(at, cellCentre(board, static_cast<int>(draw(board::kColumns)),
                            static_cast<int>(draw(board::kVisibleRows))));
    } else if (tile != nullptr && board::isSpecial(tile->type) && draw(2) == 0) {
        tap(at);
    } else {
        swipe(at, static_cast<int>(draw(4)) + board::kUp);
    }
}

void PuzzleBot::playGreedy(GameLayer& board) {
    if (!atRest(board)) {
        return;
    }
    const Grid grid = readGrid(board);
    int best = 0;
    std::vector<std::pair<board::Cell, int>> choices; // cell and direction; no direction = tap the special
    const auto consider = [&](board::Cell cell, int dir, int clears) {
        if (clears > best) {
            best = clears;
            choices.clear();
        }
        if (clears == best && clears > 0) {
            choices.emplace_back(cell, dir);
        }
    };
    board::Cell ring{};
    for (int col = 0; col < board::kColumns; ++col) {
        for (int row = 0; row < board::kVisibleRows; ++row) {
            const int type = grid[col][row];
            if (type == board::kRing) {
                ring = {col, row};
            }
            if (board::isSpecial(type)) {
                consider({col, row}, board::kNoDirection, specialClears(board, grid, type, col, row));
            }
            if (!board::isColour(type)) {
                continue;
            }
            for (int dir : {board::kUp, board::kRight}) {
                const board::Cell other = board::neighbour({col, row}, dir);
                if (other.col >= board::kColumns || other.row >= board::kVisibleRows ||
                    !board::isColour(grid[other.col][other.row]) || grid[other.col][other.row] == type) {
                    continue;
                }
                consider({col, row}, dir, swapClears(grid, {col, row}, other, board.groupSize));
            }
        }
    }
    wait_ = kGreedyThink;
    if (choices.empty()) {
        // Nothing clears now: the ring stirs the board somewhere else.
        drag(cellCentre(board, ring.col, ring.row), cellCentre(board, static_cast<int>(draw(board::kColumns)),
                                                               static_cast<int>(draw(board::kVisibleRows))));
        return;
    }
    const auto& [cell, dir] = choices[draw(static_cast<std::uint32_t>(choices.size()))];
    if (dir == board::kNoDirection) {
        tap(cellCentre(board, cell.col, cell.row));
    } else {
        swipe(cellCentre(board, cell.col, cell.row), dir);
    }
}

void PuzzleBot::tap(engine::Vec2 at) {
    ++gestures_;
    steps_.push_back({Kind::Press, at});
    steps_.push_back({Kind::Release, at});
}

void PuzzleBot::swipe(engine::Vec2 from, int dir) {
    ++gestures_;
    const board::Cell unit = board::neighbour({0, 0}, dir);
    const engine::Vec2 way{static_cast<float>(unit.col), static_cast<float>(unit.row)};
    steps_.push_back({Kind::Press, from});
    steps_.push_back({Kind::Move, from + way * kSwipeFirstMove});
    steps_.push_back({Kind::Move, from + way * kSwipeReach});
    steps_.push_back({Kind::Release, from + way * kSwipeReach});
}

void PuzzleBot::drag(engine::Vec2 from, engine::Vec2 to) {
    ++gestures_;
    steps_.push_back({Kind::Press, from});
    for (int i = 1; i <= kDragMoves; ++i) {
        steps_.push_back({Kind::Move, from + (to - from) * (static_cast<float>(i) / kDragMoves)});
    }
    steps_.push_back({Kind::Release, to});
}

void PuzzleBot::send(const Step& step) {
    engine::Events& events = engine::Director::instance().events();
    const engine::Vec2 pixels = engine::View::shared().designToPixel(step.at);
    switch (step.kind) {
    case Kind::Press:
        events.touchBegan(0, pixels);
        down_ = true;
        break;
    case Kind::Move:
        if (down_) {
            events.touchMoved(0, pixels);
        }
        break;
    case Kind::Release:
        if (down_) {
            events.touchEnded(0, pixels);
        }
        down_ = false;
        break;
    }
}
