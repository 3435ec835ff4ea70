// The headless engine with the puzzle's sheets, and helpers that lay out small boards.
#include "tests/puzzle/PuzzleFixture.h"

#include "app/GameNavigation.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/GameData.h"

bool PuzzleFixture::loadBoardData() {
    if (!engine::test::addGameData()) {
        return false;
    }
    for (const char* sheet : {"tiles.plist", "chara_running.plist", "chara_running_red.plist"}) {
        if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
            return false;
        }
    }
    return true;
}

void PuzzleFixture::SetUp() {
    EngineFixture::SetUp();
    installGameNavigation();
    ASSERT_TRUE(loadBoardData());
}

GameLayer* PuzzleFixture::makeBoard(int mode, std::vector<int> items) {
    engine::Ref<GameLayer> layer = GameLayer::createWithInt(mode, std::move(items));
    if (!layer) {
        ADD_FAILURE() << "no board for mode " << mode;
        return nullptr;
    }
    GameLayer* board = layer.get();
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    runScene(scene);
    return board;
}

void PuzzleFixture::clearTiles(GameLayer& board) {
    for (auto& [key, tile] : board.tiles) {
        board.removeChild(tile.get());
    }
    board.tiles.clear();
}

TileSprite* PuzzleFixture::place(GameLayer& board, int col, int row, int type, int status) {
    engine::Ref<TileSprite> tile = board.makeTileSprite(type);
    EXPECT_TRUE(tile) << "type " << type;
    if (!tile) {
        return nullptr;
    }
    const int key = col + 10 * row;
    tile->setAnchorPoint({0.0f, 0.0f});
    tile->setPosition(board.cellPosition(col, row));
    tile->type = type;
    tile->status = status;
    tile->cellKey = key;
    board.addChild(tile, 10);
    board.tiles[key] = tile;
    return tile.get();
}

void PuzzleFixture::startGroupCheck(GameLayer& board, int col, int row) {
    TileSprite* tile = board.tileAt(col, row);
    ASSERT_NE(tile, nullptr);
    tile->status = 0;
    tile->checkMark = 1;
    board.checkList = {col + 10 * row};
    board.checkCount = 1;
    board.checkErase(tile->type, row, col, 0);
}
