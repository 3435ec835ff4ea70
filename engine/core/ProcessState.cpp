// Putting the engine's process-wide state back to a fresh process's, for fixtures and a restarted host.
#include "engine/core/ProcessState.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/FrameScratch.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"

namespace engine {

void resetProcessState() {
    // The scene graph first: nodes leaving it may still talk to the store or the audio engine.
    Director::instance().setRenderer(nullptr);
    Director::instance().reset();
    View::shared() = View();
    FrameScratch::clear();
    Clock::useSystem();
    Device::setPlatform({});
    SettingsStore::closeShared();
    AudioEngine::end();
    Resources::clearSearchPaths();
}

} // namespace engine
