// The list's creation, its positions and ratio, the inertia scroll and the pointing arrow.
#include "screens/ScrollLayer.h"

#include "engine/core/Director.h"
#include "engine/core/ScrollListener.h"
#include "engine/core/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "screens/MenuLayer.h"
#include "screens/Navigation.h"
#include "services/Helper.h"

#include <algorithm>
#include <cmath>

engine::Ref<ScrollLayer> ScrollLayer::createWithInt(int mode, int unused) {
    engine::Ref<ScrollLayer> layer = engine::makeRef<ScrollLayer>();
    if (!layer->initWithInt(mode, unused)) {
        return {};
    }
    return layer;
}

engine::Ref<engine::Scene> ScrollLayer::sceneWithInt(int mode, int unused) {
    engine::Ref<ScrollLayer> layer = createWithInt(mode, unused);
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool ScrollLayer::initWithInt(int listMode, int unused) {
    scrollBarZoneWidth = 50.0f;
    mode = listMode;
    secondArgument = unused;
    touchingList = draggingScrollBar = draggingList = inertiaOn = scrollable = false;
    pressedRow = -1;
    selectedIndex = -1;
    arrowStep = -1;
    arrowPeriod = 50;
    timeSinceLastMove = timeSinceTouch = 0.0f;
    headerHeight = Helper::getHeaderH();
    footerHeight = Helper::getRealFooterH();
    visibleSize = engine::Director::instance().visibleSize();

    engine::Ref<engine::TouchListener> listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->onTouchMoved = [this](const engine::Touch& touch) { touchMoved(touch); };
    listener->onTouchEnded = [this](const engine::Touch& touch) { touchEnded(touch); };
    listener->onTouchCancelled = [this](const engine::Touch& touch) { touchEnded(touch); };
    engine::Director::instance().events().addListener(listener, this);
    engine::Ref<engine::ScrollListener> wheel = engine::ScrollListener::create();
    wheel->onScroll = [this](engine::Vec2 at, float notches) { return scrollByWheel(at, notches); };
    engine::Director::instance().events().addListener(wheel, this);

    switch (mode) {
    case menu_mode::kMain:
        buildPlayRows();
        break;
    case menu_mode::kOtherGames:
        buildCards();
        break;
    case menu_mode::kSettings:
        buildSettings();
        break;
    default:
        break;
    }

    setContentSize({visibleSize.width, contentHeight});
    restingPosition = visibleSize.height - contentHeight - headerHeight;
    highestPosition = std::max(restingPosition, footerHeight);
    scrollable = restingPosition < footerHeight;
    setPosition(0.0f, restingPosition);
    setScrollRatio();

    if (arrowStep != -1) {
        scheduleUpdate();
    }
    return true;
}

void ScrollLayer::setScrollRatio() {
    if (highestPosition == restingPosition) {
        scrollRatio = 0.0f;
        return;
    }
    const float ratio = (highestPosition - getPositionY()) / (highestPosition - restingPosition);
    scrollRatio = std::clamp(ratio, 0.0f, 1.0f);
}

void ScrollLayer::setSelfPosition(engine::Vec2 position) {
    if (scrollable) {
        setPosition(position);
    }
    setScrollRatio();
}

void ScrollLayer::setSelfPositionWithScrollbar(float y) {
    const float knob = Helper::getScrollKnobH();
    const float span = Helper::getScrollbarUpSpan();
    const float travel = visibleSize.height - footerHeight - headerHeight - 2.0f * span - knob;
    const float r = std::clamp((y - footerHeight - span - knob / 2.0f) / travel, 0.0f, 1.0f);
    setSelfPosition({0.0f, highestPosition + r * (restingPosition - highestPosition)});
}

void ScrollLayer::smoothScroll(float /*dt*/) {
    const float y = getPositionY();
    if (y > highestPosition || y < restingPosition) {
        // Past an end (the list was put there from outside): glide back to it.
        const float bound = y > highestPosition ? highestPosition : restingPosition;
        if (std::fabs(bound - y) < 0.05f) {
            setSelfPosition({0.0f, bound});
            stopInertia();
            return;
        }
        velocity = (bound - y) * 0.2f;
        setSelfPosition({0.0f, y + velocity});
        return;
    }
    velocity *= 0.95f;
    float next = y + velocity;
    if (next > highestPosition) {
        next = highestPosition;
        stopInertia();
    } else if (next < restingPosition) {
        next = restingPosition;
        stopInertia();
    }
    setSelfPosition({0.0f, next});
    if (velocity > -0.05f && velocity < 0.05f) {
        stopInertia();
    }
}

void ScrollLayer::stopInertia() {
    unschedule(&ScrollLayer::smoothScroll);
    inertiaOn = false;
}

bool ScrollLayer::scrollByWheel(engine::Vec2 at, float notches) {
    if (!scrollable || trackedTouch || !(at.y > footerHeight && at.y < visibleSize.height - headerHeight)) {
        return false;
    }
    // A dialog or the resume panel over the menu takes every touch; the wheel waits as well.
    if (const auto* menu = dynamic_cast<const MenuLayer*>(parent());
        menu != nullptr && (menu->modal() != nullptr || menu->idleWatch.hasPanel())) {
        return false;
    }
    stopInertia();
    // Turning the wheel away shows what lies above, as on every desktop list.
    const float y = std::clamp(getPositionY() - notches * kWheelStep, restingPosition, highestPosition);
    setSelfPosition({0.0f, y});
    return true;
}

void ScrollLayer::addTime(float dt) {
    timeSinceLastMove += dt;
    timeSinceTouch += dt;
}

void ScrollLayer::addArrow(float x, float y) {
    engine::Ref<engine::Sprite> arrow = engine::Sprite::create("arrow_r.png");
    if (!arrow) {
        return;
    }
    arrow->setAnchorPoint({0.0f, 0.5f});
    arrow->setPosition(x, y);
    addChild(arrow, 500, kArrowTag);
    arrowStep = 0;
}

void ScrollLayer::update(float /*dt*/) {
    engine::Node* arrow = getChildByTag(kArrowTag);
    if (arrow == nullptr) {
        return;
    }
    arrowStep = arrowStep < arrowPeriod ? arrowStep + 1 : 1;
    const float step = arrowStep <= arrowPeriod / 2 ? 2.0f : -2.0f;
    arrow->setPositionX(arrow->getPositionX() + step);
}

ScrollLayer::Widgets ScrollLayer::widgets() const {
    return {std::vector<const engine::Sprite*>(rows.begin(), rows.end())};
}
