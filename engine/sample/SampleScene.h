#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include <string>

namespace engine {

/// The engine's own demonstration: coloured layers that slide, pulse and fade on a dark background,
/// and a square that follows a dragging finger. It shows that the scene graph, actions, scheduler,
/// input and drawing work together before any game screen exists.
class SampleScene : public Scene {
public:
    [[nodiscard]] static Ref<SampleScene> create();
    SampleScene();

    /// The square a touch drags. Borrowed (owned by the scene).
    ColorLayer* draggable() const { return draggable_; }
    /// One line per coloured layer: name, position, opacity and scale.
    std::string describe() const;
    /// Frames seen by the scene's own per-frame schedule.
    int framesSeen() const { return frames_; }

private:
    ColorLayer* addSquare(const char* name, Color4 color, Vec2 position);

    ColorLayer* draggable_ = nullptr;
    int frames_ = 0;
};

/// Runs a fresh sample scene for `frames` headless steps of 1/60 s on the current view, with a
/// scripted drag of the draggable square a third of the way in, and returns a short report of what
/// it did (frames, nodes, positions, opacities). Leaves the sample scene shown.
std::string runSampleHeadless(int frames);

} // namespace engine
