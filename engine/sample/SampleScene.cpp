// The engine's demonstration scene: sliding, pulsing and fading layers and a square that follows a finger.
#include "engine/sample/SampleScene.h"

#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"

#include <cstdio>

namespace engine {

namespace {
constexpr float kSquare = 120.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
} // namespace

Ref<SampleScene> SampleScene::create() {
    return makeRef<SampleScene>();
}

SampleScene::SampleScene() {
    Size size = getContentSize();
    Ref<ColorLayer> background = ColorLayer::create({24, 32, 48, 255}, size.width, size.height);
    background->setName("background");
    addChild(background, -1);

    ColorLayer* slider = addSquare("slider", {240, 80, 80, 255}, {size.width * 0.25f, size.height * 0.75f});
    slider->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(1.0f, {size.width * 0.5f, 0.0f}),
                                                MoveBy::create(1.0f, {-size.width * 0.5f, 0.0f})})));

    ColorLayer* pulse = addSquare("pulse", {80, 200, 120, 255}, {size.width * 0.5f, size.height * 0.5f});
    pulse->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 1.5f), ScaleTo::create(0.5f, 1.0f)})));

    ColorLayer* fader = addSquare("fader", {90, 140, 250, 255}, {size.width * 0.75f, size.height * 0.25f});
    fader->runAction(
        RepeatForever::create(Sequence::create({FadeTo::create(0.75f, 40), FadeIn::create(0.75f)})));

    draggable_ = addSquare("draggable", {250, 210, 70, 255}, {size.width * 0.25f, size.height * 0.25f});
    Ref<TouchListener> drag = TouchListener::create();
    drag->setSwallowTouches(true);
    drag->onTouchBegan = [this](const Touch& touch) {
        Node* parent = draggable_->parent();
        return draggable_->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch.getLocation()));
    };
    drag->onTouchMoved = [this](const Touch& touch) {
        draggable_->setPosition(draggable_->getPosition() + touch.getDelta());
    };
    Director::instance().events().addListener(drag, draggable_);

    schedule([this](float) { ++frames_; }, "count");
}

ColorLayer* SampleScene::addSquare(const char* name, Color4 color, Vec2 position) {
    Ref<ColorLayer> square = ColorLayer::create(color, kSquare, kSquare);
    square->setName(name);
    square->setAnchorPoint({0.5f, 0.5f});
    square->setPosition(position);
    ColorLayer* raw = square.get();
    addChild(std::move(square), 1);
    return raw;
}

std::string SampleScene::describe() const {
    std::string out;
    for (const Ref<Node>& child : children()) {
        char line[160];
        std::snprintf(line, sizeof line, "%-10s position (%.1f, %.1f) opacity %3u scale %.2f\n",
                      child->getName().c_str(), static_cast<double>(child->getPositionX()),
                      static_cast<double>(child->getPositionY()), static_cast<unsigned>(child->getOpacity()),
                      static_cast<double>(child->getScaleX()));
        out += line;
    }
    return out;
}

std::string runSampleHeadless(int frames) {
    Director& director = Director::instance();
    Ref<SampleScene> scene = SampleScene::create();
    director.runWithScene(scene);
    Vec2 start = scene->draggable()->getPosition();
    const Vec2 dragBy{100.0f, 50.0f};
    const int dragSteps = 10;
    int pressAt = frames / 3;
    for (int frame = 0; frame < frames; ++frame) {
        // The drag: press on the square, ten moves, release, in design points turned into pixels.
        int k = frame - pressAt;
        if (k == 0) {
            director.events().touchBegan(0, director.view().designToPixel(start));
        } else if (k > 0 && k <= dragSteps) {
            Vec2 at = start + dragBy * (static_cast<float>(k) / dragSteps);
            director.events().touchMoved(0, director.view().designToPixel(at));
        } else if (k == dragSteps + 1) {
            director.events().touchEnded(0, director.view().designToPixel(start + dragBy));
        }
        director.step(kFrameSeconds);
    }
    char head[200];
    std::snprintf(head, sizeof head,
                  "sample: %d frames, %zu nodes, %zu running actions, %zu quads drawn in the last frame\n",
                  frames, scene->getChildrenCount(), director.scheduler().actionCount(),
                  director.drawList().vertices().size() / 4);
    return head + scene->describe();
}

} // namespace engine
