// The director: the shown scene, scene replacement and the frame step that runs and draws it.
#include "engine/core/Director.h"

#include "engine/render/TextureCache.h"

#include "engine/core/FrameScratch.h"
#include "engine/core/GameThread.h"
#include "engine/core/TimeTolerance.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool& aliveFlag() {
    static bool alive = false;
    return alive;
}
} // namespace

Director& Director::instance() {
    static Director director;
    return director;
}

bool Director::alive() {
    return aliveFlag();
}

Director::Director() {
    aliveFlag() = true;
}

Director::~Director() {
    dropScenes();
    scheduler_.clear();
    events_.clear();
    aliveFlag() = false;
}

void Director::runWithScene(Ref<Scene> scene) {
    replaceScene(std::move(scene), 0.0f);
}

void Director::replaceScene(Ref<Scene> scene, float fadeSeconds) {
    if (!scene) {
        ++failedScenes_;
        return;
    }
    if (scene == running_) {
        return;
    }
    if (outgoing_) {
        finishFade();
    }
    if (!running_) {
        running_ = std::move(scene);
        running_->onEnter();
        return;
    }
    // The old scene stops hearing input now; it keeps running (and drawing) until the fade ends.
    events_.setBlocked(true);
    outgoing_ = std::move(running_);
    running_ = std::move(scene);
    fadeDuration_ = std::max(0.0f, fadeSeconds);
    fadeElapsed_ = 0.0f;
    running_->onEnter();
}

void Director::finishFade() {
    Ref<Scene> old = std::move(outgoing_);
    fadeElapsed_ = 0.0f;
    fadeDuration_ = 0.0f;
    if (old && old->isRunning()) {
        old->onExit();
    }
    if (old) {
        old->cleanup();
    }
    events_.setBlocked(false);
    // The old screen's pictures leave with it (the shared sheets stay: their frames hold them).
    old = nullptr;
    TextureCache::shared().removeUnused();
}

std::uint8_t Director::fadeBlackOpacity() const {
    if (!outgoing_ || fadeDuration_ <= 0.0f) {
        return 0;
    }
    // Up to opaque over the first half, back to clear over the second.
    float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    float black = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    return static_cast<std::uint8_t>(std::lround(black * 255.0f));
}

Size Director::visibleSize() const {
    return View::shared().visibleSize();
}

Vec2 Director::visibleOrigin() const {
    return View::shared().visibleOrigin();
}

View& Director::view() const {
    return View::shared();
}

void Director::step(float dt) {
    dt_ = dt;
    ++frames_;
    // What other threads handed over since the last frame, before this frame's input.
    GameThread::runPosted();
    {
        // Held through dispatch: a handler may replace or drop the scene it is dispatched against.
        Ref<Scene> shown = outgoing_ ? nullptr : running_;
        events_.dispatchQueued(shown.get());
    }
    scheduler_.update(dt);
    if (outgoing_) {
        fadeElapsed_ += dt;
        if (fadeElapsed_ + kTimeTolerance >= fadeDuration_) {
            finishFade();
        }
    }
    drawFrame();
    if (renderer_ != nullptr) {
        renderer_->render(drawList_);
    }
    FrameScratch::clear();
}

void Director::drawFrame() {
    drawList_.clear();
    bool firstHalf = outgoing_ && fadeElapsed_ < fadeDuration_ * 0.5f;
    Scene* shown = firstHalf ? outgoing_.get() : running_.get();
    if (shown != nullptr) {
        shown->visit(drawList_, Affine::identity(), 1.0f);
    }
    // Through black. Over the black the frame starts from (the bars, and what the scene leaves
    // uncovered), darkening the scene's colours shows what black drawn over it would, without
    // blending one more quad over the whole screen in every frame of the fade; but added light
    // saturates, so where there is any the black is drawn over it.
    const std::uint8_t black = fadeBlackOpacity();
    if (black == 0) {
        return;
    }
    if (!drawList_.adds()) {
        drawList_.darken(static_cast<std::uint8_t>(255 - black));
        return;
    }
    Size s = visibleSize();
    Vec2 o = visibleOrigin();
    Color4 c{0, 0, 0, black};
    const Vertex corners[4] = {{o.x, o.y, 0.0f, 1.0f, c},
                               {o.x + s.width, o.y, 1.0f, 1.0f, c},
                               {o.x + s.width, o.y + s.height, 1.0f, 0.0f, c},
                               {o.x, o.y + s.height, 0.0f, 0.0f, c}};
    drawList_.addQuad(nullptr, corners);
}

void Director::dropScenes() {
    Ref<Scene> old = std::move(outgoing_);
    Ref<Scene> current = std::move(running_);
    for (const Ref<Scene>& scene : {old, current}) {
        if (scene && scene->isRunning()) {
            scene->onExit();
        }
        if (scene) {
            scene->cleanup();
        }
    }
}

void Director::end() {
    dropScenes();
    scheduler_.clear();
    events_.clear();
    ended_ = true;
}

void Director::reset() {
    dropScenes();
    scheduler_.clear();
    events_.clear();
    GameThread::dropPosted();
    drawList_.clear();
    fadeDuration_ = 0.0f;
    fadeElapsed_ = 0.0f;
    dt_ = 0.0f;
    frames_ = 0;
    failedScenes_ = 0;
    animating_ = true;
    ended_ = false;
}

} // namespace engine
