#pragma once

/// Replaces the running scene with the plain main menu (the navigation table's menu at its defaults)
/// under the 0.3 s fade through black: the way back from item selection, the puzzle result and the
/// pause panel. False (and nothing changes) when the menu cannot be built.
bool replaceWithMainMenu();

/// A result screen's way back once its count-up is over: the rectangle ad gives way to the footer
/// banner, an interstitial is shown when the pacing allows, the next rectangle is loaded, the
/// button sound plays and the main menu replaces the screen (`replaceWithMainMenu`).
bool leaveResultForMainMenu();
