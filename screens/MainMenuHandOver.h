#pragma once

/// Replaces the running scene with the plain main menu (`MenuLayer::sceneWithInt(0, 0, 0, 0, 0)`)
/// under the 0.3 s fade through black: the way back from item selection, the puzzle result and the
/// pause panel. False (and nothing changes) when the menu cannot be built.
bool replaceWithMainMenu();
