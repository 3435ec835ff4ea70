// The puzzle round's creation: the items applied, the board filled and its tiles made.
#include "puzzle/GameLayer.h"

#include "app/bridge/AdControl.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/io/DataFaults.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "puzzle/BoardCodes.h"
#include "services/Helper.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr float kFrameDelay = 0.07f;

std::string frameName(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// The frames `format` % first .. last from the sprite-frame cache; empty when one is missing.
std::vector<engine::Ref<engine::SpriteFrame>> framesNamed(const char* format, int first, int last) {
    std::vector<engine::Ref<engine::SpriteFrame>> frames;
    for (int n = first; n <= last; ++n) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName(format, n));
        if (frame == nullptr) {
            return {};
        }
        frames.emplace_back(frame);
    }
    return frames;
}

} // namespace

engine::Ref<TileSprite> GameLayer::animatedTile(const char* format, int first, int last) {
    std::vector<engine::Ref<engine::SpriteFrame>> frames = framesNamed(format, first, last);
    if (frames.empty()) {
        return {};
    }
    engine::Ref<TileSprite> tile = TileSprite::createWithSpriteFrame(frames.front().get());
    tile->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::create(std::move(frames), kFrameDelay))));
    return tile;
}

void GameLayer::runColourCycle(engine::Node* tile, int colour) {
    if (colour < 0 || colour >= static_cast<int>(colourCycles_.size())) {
        return;
    }
    engine::Ref<engine::Animation>& cycle = colourCycles_[static_cast<std::size_t>(colour)];
    if (!cycle) {
        // Made once per colour and shared: an animation is only read by the actions that play it.
        std::vector<engine::Ref<engine::SpriteFrame>> frames;
        frames.reserve(4);
        // "tile0<colour>_<n>.png", both single digits: short enough to need no allocation, and no
        // formatting (a busy board names the frames of several colour cycles in one frame).
        std::string name = "tile00_0.png";
        for (int n = 0; n <= 3; ++n) {
            name[5] = static_cast<char>('0' + colour);
            name[7] = static_cast<char>('0' + n);
            engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
            if (frame == nullptr) {
                return;
            }
            frames.emplace_back(frame);
        }
        cycle = engine::Animation::create(std::move(frames), kFrameDelay);
    }
    tile->runAction(engine::RepeatForever::create(engine::Animate::create(cycle)));
}

engine::Ref<engine::Scene> GameLayer::sceneWithInt(int mode, std::vector<int> items) {
    engine::Ref<GameLayer> layer = createWithInt(mode, std::move(items));
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<GameLayer> GameLayer::createWithInt(int mode, std::vector<int> items) {
    engine::Ref<GameLayer> layer = engine::makeRef<GameLayer>();
    try {
        if (!layer->initWithInt(mode, std::move(items))) {
            return {};
        }
    } catch (const engine::MissingData&) {
        // A picture the board needs is missing or broken; the loader has named it.
        return {};
    }
    return layer;
}

GameLayer::~GameLayer() {
    tiles.clear();
}

bool GameLayer::initWithInt(int mode, std::vector<int> items) {
    // The shell finds the running screen by this name.
    setName("GameLayer");

    Helper::stopBGM();
    Helper::playPuzzleBGM();

    this->mode = mode;
    groupSize = mode + 3;
    multiplierText = mode == 0 ? "" : mode == 1 ? "(×2)" : "(×3)";
    visibleSize = engine::Director::instance().visibleSize();
    bottomMargin = (visibleSize.height - 960.0f) * 0.5f;
    boardX = 12.0f;
    boardY = bottomMargin + 80.0f;
    runnerHome = {40.0f, boardY + visibleRowNum * tileH + 50.0f};

    this->items = std::move(items);
    applyItems();
    timeLeft = playTime;

    if (!fillBoard()) {
        return false;
    }
    checkList.clear();

    buildScreen();
    if (runner == nullptr) {
        return false;
    }

    lastSecondsCue = 3;
    countFrames = 0;
    if (Helper::isFirstPlay(0)) {
        Helper::finishFirstPlay(0);
    }

    schedule(&GameLayer::startGame);
    listenToTouches();

    AdControl::hideFooterAd();
    AdControl::hideRectangleAd();
    return true;
}

void GameLayer::applyItems() {
    for (int item : items) {
        switch (item) {
        case 0:
        case 1:
        case 2:
            specialMax[static_cast<std::size_t>(item)] = 5;
            specialOdds[static_cast<std::size_t>(item)] = 30;
            break;
        case 3:
            playTime = 60.0f;
            break;
        case 4:
            coinStep = 150;
            break;
        case 5:
            redBomb = true;
            break;
        case 6:
            redLightning = true;
            break;
        case 7:
            redRunner = true;
            break;
        default:
            break;
        }
    }
}

int GameLayer::drawColour() {
    return static_cast<int>(engine::Random::next() % static_cast<std::uint32_t>(colorNum)) + 1;
}

bool GameLayer::fillBoard() {
    for (int col = 0; col < colNum; ++col) {
        for (int row = 0; row < rowNum; ++row) {
            // The draw is taken even for the ring's cell, so a special drawn there is used up.
            const int drawn = decideType();
            int type = drawn;
            if (col == board::kRingCol && row == board::kRingRow) {
                type = board::kRing;
            } else if (drawn == board::kNoSpecial) {
                type = drawColour();
                if (row < visibleRowNum) {
                    // Only the left and lower neighbours are placed yet, so at most two colours
                    // can be refused and the loop always ends.
                    for (;;) {
                        checkCount = 1;
                        if (!preCheckErase(type, row, col, board::kNoDirection)) {
                            break;
                        }
                        type = type % colorNum + 1;
                    }
                }
            }
            engine::Ref<TileSprite> tile = makeTileSprite(type);
            if (!tile) {
                return false;
            }
            const int key = board::cellKey(col, row);
            tile->setAnchorPoint({0.0f, 0.0f});
            tile->setPosition(cellPosition(col, row));
            tile->type = type;
            tile->status = row < visibleRowNum ? board::kArrived : board::kAtRest;
            tile->moveType = board::kMoveNone;
            tile->delState = board::kAlive;
            tile->cellKey = key;
            tile->checkMark = board::kUnmarked;
            addChild(tile, type == board::kRing ? kRingZ : kTileZ);
            tiles[key] = tile;
        }
    }
    return true;
}

int GameLayer::decideType() {
    // All three draws are taken before any test, whatever comes of them.
    const std::uint32_t a = engine::Random::next() % static_cast<std::uint32_t>(specialOdds[0]);
    const std::uint32_t b = engine::Random::next() % static_cast<std::uint32_t>(specialOdds[1]);
    const std::uint32_t c = engine::Random::next() % static_cast<std::uint32_t>(specialOdds[2]);
    if (a == 0 && specialMade[0] < specialMax[0]) {
        specialMade[0] += 1;
        return board::kColourBomb;
    }
    if (b == 0 && specialMade[1] < specialMax[1]) {
        specialMade[1] += 1;
        return board::kBomb;
    }
    if (c == 0 && specialMade[2] < specialMax[2]) {
        specialMade[2] += 1;
        return board::kLightning;
    }
    return board::kNoSpecial;
}

engine::Ref<TileSprite> GameLayer::makeTileSprite(int type) {
    switch (type) {
    case board::kLightning:
        return animatedTile(redLightning ? "lightning_red%d.png" : "lightning%d.png", 0, 1);
    case board::kBomb:
        return animatedTile(redBomb ? "bomb_red%d.png" : "bomb%d.png", 0, 3);
    case board::kColourBomb:
        return animatedTile("tile0%d_0.png", 1, 7);
    default:
        return TileSprite::createWithSpriteFrameName(frameName("tile0%d_0.png", type));
    }
}

void GameLayer::howtoplay_ok() {
    if (!countingDown) {
        return;
    }
    Helper::playButton();
    howToPlayPanel->setVisible(false);
    countdownBand->setVisible(true);
    howToPlayButton->setVisible(true);
}

void GameLayer::show_howtoplay() {
    if (!countingDown) {
        return;
    }
    Helper::playButton();
    howToPlayButton->setVisible(false);
    countdownBand->setVisible(false);
    howToPlayPanel->setVisible(true);
}

engine::Vec2 GameLayer::cellPosition(int col, int row) const {
    return {boardX + tileW * static_cast<float>(col), boardY + tileH * static_cast<float>(row)};
}

board::Geometry GameLayer::geometry() const {
    return {boardX, boardY, tileW, tileH, visibleSize.width, visibleSize.height};
}
