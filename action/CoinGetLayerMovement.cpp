// The runner's movement step: the jump, gravity and the horizontal input give a candidate; the
// view follows by moving the map at the four scroll lines; samples on the box's edges then
// correct the candidate against the solid tiles, at most ten passes.
#include "action/CoinGetLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/TileMap.h"
#include "screens/Palette.h"
#include "services/Helper.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr engine::Color3 kTinted = palette::kPressedTint;
using palette::kWhite;
constexpr int kMaxPasses = 10;
constexpr float kRunSpeed = 300.0f;

void tint(engine::Sprite* sprite, engine::Color3 colour) {
    if (sprite != nullptr) {
        sprite->setColor(colour);
    }
}

} // namespace

StageGrid CoinGetLayer::stageGrid() const {
    StageGrid grid;
    grid.layer = collisionLayer;
    grid.flags = &tileFlags;
    grid.columns = collisionLayer->columns();
    grid.rows = collisionLayer->rows();
    grid.tileWidth = tileWidth;
    grid.tileHeight = tileHeight;
    return grid;
}

RunnerPlace CoinGetLayer::runnerPlace() const {
    return {runner->getPositionX(), runner->getPositionY(), map->getPositionX(),
            map->getPositionY(),    runner->collisionWidth, runner->collisionHeight};
}

engine::Sprite* CoinGetLayer::activeJumpButton() const {
    return tiltMode ? jumpButton : smallJumpButton;
}

void CoinGetLayer::charaJump() {
    jumpRequest = true;
}

CollisionResult CoinGetLayer::getCollision(float x, float y, float mapX, float mapY, int e, int f, int colsW,
                                           int rowsH, CharaSprite* chara, bool checkUp, bool checkDown,
                                           bool horizontal, float dx, float dy) const {
    RunnerPlace now{chara->getPositionX(), chara->getPositionY(), map->getPositionX(),
                    map->getPositionY(),   chara->collisionWidth, chara->collisionHeight};
    return testSample(stageGrid(), now, x, y, mapX, mapY, e, f, colsW, rowsH, checkUp, checkDown, horizontal,
                      dx, dy);
}

void CoinGetLayer::moveChara(CharaSprite* chara, float dt) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const float x = chara->getPositionX();
    const float y = chara->getPositionY();
    const float mx = map->getPositionX();
    const float my = map->getPositionY();
    const float W = chara->collisionWidth;
    const float H = chara->collisionHeight;
    const float tw = tileWidth;
    const float th = tileHeight;
    const float cols = static_cast<float>(collisionLayer->columns());
    const float rows = static_cast<float>(collisionLayer->rows());
    const StageGrid grid = stageGrid();
    const RunnerPlace now{x, y, mx, my, W, H};

    // 1. The jump acts in this same step; it replaces a lower upward or any downward speed.
    if (jumpRequest) {
        jumpRequest = false;
        if (jumpCount == 0) {
            Helper::playJump1();
            tint(activeJumpButton(), kTinted);
        }
        ++jumpCount;
        if (chara->vy <= jumpSpeed) {
            chara->vy = jumpSpeed;
        }
    }

    // 2. Samples no more than a tile apart, and no move longer than their spacing.
    const SampleGrid samples = sampleGridFor(W, H, tw, th);
    const int rowsH = samples.rowsH;
    const int colsW = samples.colsW;

    // 3. Exact kinematics over the step: the sum in single precision, the gravity term in double.
    const float g = chara->gravity;
    float cy =
        static_cast<float>(static_cast<double>(y + chara->vy * dt) -
                           0.5 * static_cast<double>(g) * static_cast<double>(dt) * static_cast<double>(dt));
    if (cy - y >= samples.hStep) {
        cy = y + samples.hStep;
    } else if (cy - y <= -samples.hStep) {
        cy = y - samples.hStep;
    }

    // 4. Vertical scrolling. Past a limit the map stops there and the runner's candidate takes the
    // rest of the move.
    float myNext = my;
    const float mapMin = h - th * rows;
    bool floorLanding = false;
    if (cy > topLine) {
        if (y > topLine && my == mapMin) {
            cy = std::min(cy, h - H);
        } else {
            const float would = my - (cy - topLine);
            if (would >= mapMin) {
                myNext = would;
                cy = topLine;
            } else {
                myNext = mapMin;
                cy = std::min(h + (cy - th * rows) - would, h - H);
            }
        }
    }
    if (cy < bottomLine) {
        if (y < bottomLine && myNext == mapBaseY) {
            floorLanding = cy < 200.0f;
            cy = std::max(cy, 200.0f);
        } else {
            const float would = my - (cy - bottomLine);
            if (would > mapBaseY) {
                floorLanding = cy - (would - mapBaseY) < 200.0f;
                cy = std::max(cy - (would - mapBaseY), 200.0f);
                myNext = mapBaseY;
            } else {
                myNext = would;
                cy = bottomLine;
            }
        }
    }

    // 5. Horizontal candidate with the speed the step before stored.
    float cx = x + chara->vx * dt;
    if (cx - x >= samples.wStep) {
        cx = x + samples.wStep;
    } else if (cx - x <= -samples.wStep) {
        cx = x - samples.wStep;
    }

    // 6. Horizontal scrolling, the same rule between x = 0 and the map's right end.
    float mxNext = mx;
    const float mapMinX = w - tw * cols;
    if (cx > rightLine) {
        if (x > rightLine && mx == mapMinX) {
            cx = std::min(cx, w - W);
        } else {
            const float would = mx - (cx - rightLine);
            if (would >= mapMinX) {
                mxNext = would;
                cx = rightLine;
            } else {
                mxNext = mapMinX;
                cx = std::min(w + (cx - tw * cols) - would, w - W);
            }
        }
    }
    if (cx < leftLine) {
        if (mxNext == 0.0f && x < leftLine) {
            cx = std::max(cx, 0.0f);
        } else {
            const float would = mx - (cx - leftLine);
            if (would > 0.0f) {
                cx = std::max(cx - would, 0.0f);
                mxNext = 0.0f;
            } else {
                mxNext = would;
                cx = leftLine;
            }
        }
    }

    // 7. The new speeds, stored at the end of the step.
    float vxNext = 0.0f;
    if (tiltMode) {
        const double v = static_cast<double>(1000.0f * tiltValue) + 0.3 * static_cast<double>(chara->vx);
        vxNext = static_cast<float>(std::clamp(v, -300.0, 300.0));
    } else {
        const bool right = rightTouch != kNoTouch;
        const bool left = leftTouch != kNoTouch;
        if (right && !left) {
            vxNext = kRunSpeed;
            tint(rightButton, kTinted);
            tint(leftButton, kWhite);
        } else if (left && !right) {
            vxNext = -kRunSpeed;
            tint(leftButton, kTinted);
            tint(rightButton, kWhite);
        } else {
            tint(leftButton, kWhite);
            tint(rightButton, kWhite);
        }
    }
    float vyNext = chara->vy - g * dt;

    const auto landed = [this, &vyNext] {
        vyNext = 0.0f;
        jumpCount = 0;
        tint(activeJumpButton(), kWhite);
    };
    // The top of the control area is the floor under the map's lowest row: coming down onto it is
    // a landing like any other, so a runner in a pit can jump out again.
    if (floorLanding) {
        landed();
    }

    // 8. The correction loop.
    int passes = 0;
    while (true) {
        if (passes == kMaxPasses) {
            myNext -= 1.0f;
            break;
        }
        ++passes;
        const float dxRel = (cx - mxNext) - (x - mx);
        const float dyRel = (cy - myNext) - (y - my);
        CollisionResult hit;
        const auto test = [&](int e, int f, bool checkUp, bool checkDown, bool horizontal) {
            hit = testSample(grid, now, cx, cy, mxNext, myNext, e, f, colsW, rowsH, checkUp, checkDown,
                             horizontal, dxRel, dyRel);
            return hit.hit;
        };
        // A hit that cannot move the candidate would only repeat itself: the candidate stands.
        const auto take = [&] {
            const bool moved = hit.x != cx || hit.y != cy;
            cx = hit.x;
            cy = hit.y;
            return moved;
        };
        const auto vertical = [&](int e, int f) {
            if (!test(e, f, dyRel <= 0.0f, dyRel > 0.0f, false)) {
                return false;
            }
            vyNext = 0.0f;
            if (dyRel < 0.0f) {
                landed();
            }
            return true;
        };

        bool found = false;
        if (dxRel != 0.0f) {
            const int e = dxRel > 0.0f ? colsW + 1 : 0;
            const int first = dyRel < 0.0f ? 1 : 0;
            const int last = dyRel > 0.0f ? rowsH : rowsH + 1;
            for (int f = first; f <= last && !found; ++f) {
                found = test(e, f, false, false, true);
            }
        }
        if (found) {
            if (!take()) {
                break;
            }
            continue;
        }
        if (dyRel == 0.0f) {
            break;
        }
        {
            const int f = dyRel > 0.0f ? rowsH + 1 : 0;
            const int first = dxRel < 0.0f ? 1 : 0;
            const int last = dxRel > 0.0f ? colsW : colsW + 1;
            for (int e = first; e <= last && !found; ++e) {
                found = vertical(e, f);
            }
        }
        if (found) {
            if (!take()) {
                break;
            }
            continue;
        }
        if (dxRel == 0.0f) {
            break;
        }

        // The corner: whichever edge was crossed later is the blocked move.
        float hPen = 0.0f;
        if (dxRel > 0.0f) {
            const float r = cx - mxNext + W;
            hPen = r - tw * std::floor(r / tw);
        } else {
            const float l = cx - mxNext;
            hPen = tw * (std::floor(l / tw) + 1.0f) - l;
        }
        float vPen = 0.0f;
        if (dyRel > 0.0f) {
            const float t = cy - myNext + H;
            vPen = t - th * std::floor(t / th);
        } else {
            const float b = cy - myNext;
            vPen = th * (std::floor(b / th) + 1.0f) - b;
        }
        const int e = dxRel > 0.0f ? colsW + 1 : 0;
        const int f = dyRel > 0.0f ? rowsH + 1 : 0;
        if (hPen == 0.0f || vPen / hPen > std::fabs(dyRel) / std::fabs(dxRel)) {
            found = test(e, f, false, false, true);
        } else {
            found = vertical(e, f);
        }
        if (!found || !take()) {
            break;
        }
    }

    // 9. Apply.
    chara->setPosition(cx, cy);
    chara->vy = vyNext;
    chara->vx = vxNext;
    if (vxNext > 0.0f) {
        chara->setFlippedX(false);
    } else if (vxNext < 0.0f) {
        chara->setFlippedX(true);
    }
    map->setPosition(mxNext, myNext);
}
