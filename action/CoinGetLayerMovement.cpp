// The stage's side of the runner's movement step: its fields in, the rules of RunnerPhysics.h
// over them, and the outcome shown (the runner and the map moved, the jump sound, the tints).
#include "action/CoinGetLayer.h"

#include "action/RunnerPhysics.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"
#include "screens/Palette.h"
#include "services/Helper.h"

namespace {

constexpr engine::Color3 kTinted = palette::kPressedTint;
using palette::kWhite;

void tint(engine::Sprite* sprite, engine::Color3 colour) {
    if (sprite != nullptr) {
        sprite->setColor(colour);
    }
}

} // namespace

runner::StageGrid CoinGetLayer::stageGrid() const {
    runner::StageGrid grid;
    grid.layer = collisionLayer;
    grid.flags = &tileFlags;
    grid.columns = collisionLayer->columns();
    grid.rows = collisionLayer->rows();
    grid.tileWidth = tileWidth;
    grid.tileHeight = tileHeight;
    return grid;
}

runner::Course CoinGetLayer::course(const CharaSprite& chara) const {
    runner::Course course;
    course.grid = stageGrid();
    course.screenWidth = visibleSize.width;
    course.screenHeight = visibleSize.height;
    course.leftLine = leftLine;
    course.rightLine = rightLine;
    course.bottomLine = bottomLine;
    course.topLine = topLine;
    course.mapBaseY = mapBaseY;
    course.boxWidth = chara.collisionWidth;
    course.boxHeight = chara.collisionHeight;
    course.jumpSpeed = jumpSpeed;
    course.gravity = chara.gravity;
    return course;
}

runner::RunnerPlace CoinGetLayer::runnerPlace() const {
    return {runner->getPositionX(), runner->getPositionY(), map->getPositionX(),
            map->getPositionY(),    runner->collisionWidth, runner->collisionHeight};
}

engine::Sprite* CoinGetLayer::activeJumpButton() const {
    return tiltMode ? jumpButton : smallJumpButton;
}

void CoinGetLayer::charaJump() {
    jumpRequest = true;
}

runner::CollisionResult CoinGetLayer::getCollision(float x, float y, float mapX, float mapY, int e, int f,
                                                   int colsW, int rowsH, CharaSprite* chara, bool checkUp,
                                                   bool checkDown, bool horizontal, float dx, float dy) const {
    const runner::RunnerPlace now{chara->getPositionX(), chara->getPositionY(), map->getPositionX(),
                                  map->getPositionY(),   chara->collisionWidth, chara->collisionHeight};
    return runner::testSample(stageGrid(), now, {rowsH, colsW, 0.0f, 0.0f}, {x, y, mapX, mapY, dx, dy},
                              {e, f, checkUp, checkDown, horizontal});
}

void CoinGetLayer::moveChara(CharaSprite* chara, float dt) {
    runner::State state{chara->getPositionX(), chara->getPositionY(), chara->vx, chara->vy,
                        map->getPositionX(),   map->getPositionY(),   jumpCount};
    const bool right = rightTouch != kNoTouch;
    const bool left = leftTouch != kNoTouch;
    const runner::Input input{jumpRequest, tiltMode, tiltValue, left, right};
    jumpRequest = false;
    const runner::Outcome outcome = runner::step(course(*chara), state, input, dt);

    if (outcome.firstJump) {
        Helper::playJump1();
        tint(activeJumpButton(), kTinted);
    }
    if (!tiltMode) {
        tint(rightButton, right && !left ? kTinted : kWhite);
        tint(leftButton, left && !right ? kTinted : kWhite);
    }
    if (outcome.landed) {
        tint(activeJumpButton(), kWhite);
    }

    chara->setPosition(state.x, state.y);
    chara->vy = state.vy;
    chara->vx = state.vx;
    if (state.vx > 0.0f) {
        chara->setFlippedX(false);
    } else if (state.vx < 0.0f) {
        chara->setFlippedX(true);
    }
    map->setPosition(state.mapX, state.mapY);
    jumpCount = state.jumpCount;
}
