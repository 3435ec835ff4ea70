// The list under the finger: a touch in the scroll-bar zone drives the scroll bar; elsewhere a
// touch presses the row under it, turns into a drag after 20 points of movement (which lets the
// row go) and ends in a fling that the inertia scroll carries on.
#include "screens/ScrollLayer.h"

#include "engine/scene/Sprite.h"
#include "screens/MenuParts.h"

#include <algorithm>
#include <cmath>

bool ScrollLayer::touchBegan(const engine::Touch& touch) {
    if (trackedTouch) {
        return true;
    }
    trackedTouch = touch;
    const engine::Vec2 point = touch.getLocation();
    lastPoint = point;
    if (!(point.y > footerHeight && point.y < visibleSize.height - headerHeight)) {
        return true;
    }

    if (scrollable && point.x >= visibleSize.width - scrollBarZoneWidth) {
        draggingScrollBar = true;
        stopInertia();
        setSelfPositionWithScrollbar(point.y);
        return true;
    }

    timeSinceTouch = 0.0f;
    touchingList = true;
    schedule(&ScrollLayer::addTime, 0.0f);
    previousPoint = startPoint = point;
    // A touch on a list gliding fast only stops it; a slow or still list lets it press a row.
    if (!inertiaOn || (velocity > -2.0f && velocity < 2.0f)) {
        const engine::Vec2 inList = point - getPosition();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->getBoundingBox().containsPoint(inList)) {
                rows[i]->setColor(menu_parts::kPressed);
                pressedRow = static_cast<int>(i);
                break;
            }
        }
    }
    phase = 1;
    stopInertia();
    return true;
}

void ScrollLayer::touchMoved(const engine::Touch& touch) {
    if (!trackedTouch || trackedTouch->getId() != touch.getId()) {
        return;
    }
    const engine::Vec2 point = touch.getLocation();
    if (draggingScrollBar) {
        setSelfPositionWithScrollbar(point.y);
        return;
    }
    if (!touchingList) {
        return;
    }
    if (!draggingList) {
        if (std::fabs(startPoint.y - point.y) < kDragThreshold) {
            return;
        }
        draggingList = true;
        previousPoint = startPoint = point;
    }
    unpressRow();
    phase = 2;
    timeSinceLastMove = 0.0f;
    const float y =
        std::clamp(getPositionY() + (point.y - previousPoint.y), restingPosition, highestPosition);
    setSelfPosition({0.0f, y});
    lastPoint = previousPoint = point;
}

void ScrollLayer::touchEnded(const engine::Touch& touch) {
    if (!trackedTouch || trackedTouch->getId() != touch.getId()) {
        return;
    }
    const engine::Vec2 point = touch.getLocation();
    if (draggingScrollBar) {
        draggingScrollBar = false;
        setSelfPositionWithScrollbar(point.y);
    } else if (touchingList) {
        draggingList = false;
        touchingList = false;
        if (pressedRow >= 0) {
            const int tag = rows[static_cast<std::size_t>(pressedRow)]->getTag();
            unpressRow();
            selectedIndex = tag;
        }
        // The timers only matter while a touch is down.
        unschedule(&ScrollLayer::addTime);
        if (phase == 2) {
            const float sinceTouch = std::max(timeSinceTouch, 0.015f);
            if (sinceTouch < 0.2f) {
                // A quick flick keeps the speed of the whole gesture.
                velocity = (point.y - startPoint.y) * 0.015f / sinceTouch;
            } else {
                // A slow drag keeps the speed of its last step, and only when that step went down.
                const float sinceMove = std::max(timeSinceLastMove, 0.015f);
                const float down = previousPoint.y - point.y;
                velocity = down > 2.0f ? -down * 0.015f / sinceMove : 0.0f;
            }
            schedule(&ScrollLayer::smoothScroll, 0.0f);
            inertiaOn = true;
        }
    }
    trackedTouch.reset();
}

void ScrollLayer::unpressRow() {
    if (pressedRow >= 0) {
        rows[static_cast<std::size_t>(pressedRow)]->setColor(menu_parts::kWhite);
        pressedRow = -1;
    }
}
