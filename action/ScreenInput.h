#pragma once

#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/TouchListener.h"

/// Registers on `layer` a one-by-one touch listener that swallows what it claims, whose four
/// handlers are the layer's own `onTouchBegan` (answering whether it claims the touch),
/// `onTouchMoved`, `onTouchEnded` and `onTouchCancelled`. The binding ends with the layer's
/// clean-up, so the handlers never outlive it.
template <typename ScreenLayer> void listenToTouches(ScreenLayer& layer) {
    engine::Ref<engine::TouchListener> touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [&layer](const engine::Touch& t) { return layer.onTouchBegan(t); };
    touches->onTouchMoved = [&layer](const engine::Touch& t) { layer.onTouchMoved(t); };
    touches->onTouchEnded = [&layer](const engine::Touch& t) { layer.onTouchEnded(t); };
    touches->onTouchCancelled = [&layer](const engine::Touch& t) { layer.onTouchCancelled(t); };
    engine::Director::instance().events().addListener(touches, &layer);
}
