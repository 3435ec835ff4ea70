#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"

#include <vector>

namespace engine {

class SpriteFrame;

/// The frames of a frame animation and the time each is shown, played `loops` times.
class Animation : public RefCounted {
public:
    [[nodiscard]] static Ref<Animation> create(std::vector<Ref<SpriteFrame>> frames, float delayPerFrame,
                                               unsigned loops = 1);
    Animation(std::vector<Ref<SpriteFrame>> frames, float delayPerFrame, unsigned loops);
    ~Animation() override;

    const std::vector<Ref<SpriteFrame>>& frames() const { return frames_; }
    void addFrame(Ref<SpriteFrame> frame);
    /// Seconds each frame is shown.
    float delayPerFrame() const { return delay_; }
    unsigned loops() const { return loops_; }
    /// Seconds for all loops.
    float duration() const;

private:
    std::vector<Ref<SpriteFrame>> frames_;
    float delay_;
    unsigned loops_;
};

} // namespace engine
