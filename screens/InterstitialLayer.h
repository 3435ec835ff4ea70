#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchListener.h"
#include "engine/scene/Layer.h"

namespace engine {
class ImageButton;
}

/// The full-screen panel over a running screen, in three forms: 0 the resume panel (menu-side
/// screens, after a minute idle or on return from the background), 1 the exit panel (the title's
/// back key), 2 and above the pause panel (a running puzzle or action round). It covers the screen
/// with opaque black, shows the host's rectangle ad in the free space, stops the music and swallows
/// every touch. The screen adds it as its child at z 2020 with tag 10000 (`addTo`) and holds its own
/// idle timer, prompts and back key while it is there; the panel has no key handling.
///
/// The pause panel acts on the round beneath it through its `Screen` interface (resume, leave).
/// Main thread only.
class InterstitialLayer : public engine::Layer {
public:
    enum Form { Resume = 0, Exit = 1, Pause = 2 };

    /// A panel of `form`; null when its pictures are missing.
    [[nodiscard]] static engine::Ref<InterstitialLayer> create(int form);
    /// Adds a panel of `form` to `screen` at z 2020 with tag 10000 unless the screen has one already.
    /// The panel added, or null when there was one (or it could not be built).
    static InterstitialLayer* addTo(engine::Node& screen, int form);

    /// Builds the panel of `form`; false when a picture is missing.
    virtual bool initWithArgs(int form);
    /// Every button's action; the sender's tag tells which (see the forms above).
    virtual void button_pushed(engine::Node* sender);

    int getForm() const { return form_; }
    /// The button tagged `tag`, or null. Borrowed.
    engine::ImageButton* button(int tag) const;

    static constexpr int kTag = 10000;
    static constexpr int kZ = 2020;

protected:
    /// Claims every touch.
    virtual bool onTouchBegan(const engine::Touch& touch);

private:
    bool buildPause(float w, float d);
    bool buildResumeOrExit(float w, float d);
    void pausePushed(int tag);
    void resumeOrExitPushed(int tag);

    int form_ = 0;
    engine::Node* menu_ = nullptr;
    engine::Ref<engine::TouchListener> listener_;
};
