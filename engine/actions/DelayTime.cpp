// The action that only waits (a pause between the parts of a sequence).
#include "engine/actions/DelayTime.h"

namespace engine {

Ref<DelayTime> DelayTime::create(float seconds) {
    return makeRef<DelayTime>(seconds);
}

Ref<Action> DelayTime::clone() const {
    return create(getDuration());
}

} // namespace engine
