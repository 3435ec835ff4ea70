// A frame animation's frames, the delay of each and its loop count.
#include "engine/actions/Animation.h"

#include "engine/render/SpriteFrame.h"

#include <algorithm>

namespace engine {

Ref<Animation> Animation::create(std::vector<Ref<SpriteFrame>> frames, float delayPerFrame, unsigned loops) {
    return makeRef<Animation>(std::move(frames), delayPerFrame, loops);
}

Animation::Animation(std::vector<Ref<SpriteFrame>> frames, float delayPerFrame, unsigned loops)
    : frames_(std::move(frames)), delay_(std::max(0.0f, delayPerFrame)), loops_(std::max(1u, loops)) {}

Animation::~Animation() = default;

void Animation::addFrame(Ref<SpriteFrame> frame) {
    frames_.push_back(std::move(frame));
}

float Animation::duration() const {
    return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_);
}

} // namespace engine
