// The runner bot: the how-to-play buttons, then the right button held and jumps at gaps, walls and coins.
#include "bots/RunnerBot.h"

#include "action/CoinGetLayer.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"

#include <algorithm>
#include <cmath>

namespace {

// How far ahead (tiles) the bot looks for a gap, a wall or coins.
constexpr int kLookAhead = 3;
// Frames without progress to the right after which the bot jumps anyway.
constexpr int kStuckFrames = 8;

// The map cell (column, row from the top) of a point relative to the map; false outside it.
bool cellOf(const CoinGetLayer& stage, float px, float py, int& column, int& row) {
    column = static_cast<int>(std::floor(px / stage.tileWidth));
    row = stage.collisionLayer->rows() - 1 - static_cast<int>(std::floor(py / stage.tileHeight));
    return column >= 0 && row >= 0 && column < stage.collisionLayer->columns() &&
           row < stage.collisionLayer->rows();
}

bool standsOn(const CoinGetLayer& stage, int column, int row) {
    const std::uint8_t flags = stage.tileFlags.flagsOf(stage.collisionLayer->getTileGIDAt(column, row));
    return (flags & (StageTileFlags::kSolid | StageTileFlags::kUpSolid)) != 0;
}

bool blocks(const CoinGetLayer& stage, int column, int row) {
    return (stage.tileFlags.flagsOf(stage.collisionLayer->getTileGIDAt(column, row)) &
            StageTileFlags::kSolid) != 0;
}

// The centre of the first visible button of the how-to-play panel with `tag`, in screen points.
bool buttonCentre(const CoinGetLayer& stage, int tag, engine::Vec2& at) {
    const engine::Sprite* howToPlay = stage.widgets().howToPlayPanel;
    for (const auto& child : howToPlay->children()) {
        const auto* menu = dynamic_cast<const engine::Menu*>(child.get());
        if (menu == nullptr) {
            continue;
        }
        const engine::Node* button = menu->getChildByTag(tag);
        if (button == nullptr) {
            continue;
        }
        const engine::Vec2 panel = howToPlay->getPosition();
        const engine::Size size = howToPlay->getContentSize();
        const engine::Vec2 origin{panel.x - size.width * howToPlay->getAnchorPoint().x,
                                  panel.y - size.height * howToPlay->getAnchorPoint().y};
        at = origin + menu->getPosition() + button->getPosition();
        return true;
    }
    return false;
}

} // namespace

void RunnerBot::beforeFrame() {
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = director.runningScene();
    auto* stage = scene != nullptr && !scene->children().empty()
                      ? dynamic_cast<CoinGetLayer*>(scene->children().front().get())
                      : nullptr;
    if (stage == nullptr) {
        return;
    }
    engine::Events& events = director.events();
    for (const Finger& finger : decide(*stage)) {
        const engine::Vec2 pixels = engine::View::shared().designToPixel(finger.at);
        switch (finger.kind) {
        case Finger::Kind::Began:
            events.touchBegan(finger.id, pixels);
            break;
        case Finger::Kind::Moved:
            events.touchMoved(finger.id, pixels);
            break;
        case Finger::Kind::Ended:
            events.touchEnded(finger.id, pixels);
            break;
        }
    }
}

bool RunnerBot::wantsJump(const CoinGetLayer& stage) {
    const CharaSprite& runner = *stage.runner;
    const float relX = runner.getPositionX() - stage.map->getPositionX();
    const float relY = runner.getPositionY() - stage.map->getPositionY();
    const float front = relX + runner.collisionWidth;
    int column = 0;
    int row = 0;
    // Ground under the runner's front foot, a step ahead.
    if (cellOf(stage, front + stage.tileWidth * 0.5f, relY - 1.0f, column, row) &&
        !standsOn(stage, column, row)) {
        return true;
    }
    for (int ahead = 0; ahead < kLookAhead; ++ahead) {
        const float px = front + stage.tileWidth * (static_cast<float>(ahead) + 0.5f);
        // A wall at the runner's height.
        for (float up : {1.0f, runner.collisionHeight * 0.5f, runner.collisionHeight - 1.0f}) {
            if (cellOf(stage, px, relY + up, column, row) && blocks(stage, column, row)) {
                return true;
            }
        }
        // Coins over the runner's head within a jump.
        for (int above = 2; above <= 6; ++above) {
            const float py = relY + stage.tileHeight * (static_cast<float>(above) + 0.5f);
            if (cellOf(stage, px, py, column, row) &&
                stage.tileFlags.coinWorth(stage.coinLayer->getTileGIDAt(column, row)) > 0) {
                return true;
            }
        }
    }
    return false;
}

void RunnerBot::tap(std::vector<Finger>& fingers, engine::Vec2 at) {
    fingers.push_back({Finger::Kind::Began, kTapFinger, at});
    tapAt_ = at;
    tapHeld_ = true;
}

std::vector<RunnerBot::Finger> RunnerBot::decide(const CoinGetLayer& stage) {
    std::vector<Finger> fingers;
    const float w = stage.visibleSize.width;
    if (tapHeld_) {
        // Lifted where it came down, so a button under it is pressed.
        fingers.push_back({Finger::Kind::Ended, kTapFinger, tapAt_});
        tapHeld_ = false;
        return fingers;
    }
    if (stage.intro) {
        engine::Vec2 at;
        if (stage.widgets().howToPlayPanel->isVisible() && buttonCentre(stage, 1, at)) {
            tap(fingers, at);
        } else if (stage.tiltMode && stage.widgets().changeModeArea->isVisible()) {
            // Tilt was chosen in an earlier round: open the panel again to choose the buttons.
            tap(fingers, stage.widgets().changeModeArea->getPosition());
        }
        return fingers;
    }
    const engine::Sprite* pause = stage.widgets().pauseButton;
    const bool running = pause != nullptr && pause->isVisible() && !stage.timeOver;
    if (!running) {
        return fingers;
    }
    if (!runHeld_ || stage.rightTouch == CoinGetLayer::kNoTouch) {
        // Hold the right button (the middle third of the control area).
        fingers.push_back({Finger::Kind::Began, kRunFinger, {w / 2.0f, 100.0f}});
        runHeld_ = true;
    }
    // A runner held right that has not moved on for a while is stuck at something: jump.
    const float relX = stage.runner->getPositionX() - stage.map->getPositionX();
    stuckFrames_ = relX > lastX_ + 0.5f ? 0 : stuckFrames_ + 1;
    lastX_ = std::max(lastX_, relX);
    if (stuckFrames_ > kStuckFrames) {
        lastX_ = relX;
    }
    if (stage.jumpCount < stage.maxJumps && (wantsJump(stage) || stuckFrames_ > kStuckFrames)) {
        stuckFrames_ = 0;
        tap(fingers, {w * 5.0f / 6.0f, 100.0f});
    }
    return fingers;
}
