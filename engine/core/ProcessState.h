#pragma once

namespace engine {

/// Puts the engine's process-wide state back to what a fresh process starts with, in one place,
/// for test fixtures and for a host that starts the game again: the Director reset with no
/// renderer, the view's defaults, no frame scratch, the system clock, the default platform, the
/// shared settings store closed, the audio engine ended, and no resource search paths.
///
/// Loaded textures and sprite frames stay cached: they hold only what their files hold, and
/// reloading them for every test would only cost time. Random draws are left to the caller to
/// seed.
void resetProcessState();

} // namespace engine
