#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <vector>

/// The menu's modes, the values `MenuLayer::menuMode` and `ScrollLayer::mode` hold.
namespace menu_mode {
constexpr int kMain = 0;
constexpr int kOtherGames = 4;
constexpr int kSettings = 5;
} // namespace menu_mode

/// Where the menu opens: its mode and the list's place, as `MenuLayer::sceneWithInt` takes them.
/// The defaults are the plain main menu.
struct MenuPlace {
    int mode = menu_mode::kMain;
    float scrollOffset = 0.0f;
    /// The main menu's scroll offset to come back to from the other-games list.
    float returnScrollOffset = 0.0f;
    int parentMode = 0;
    int carried = 0;
};

/// Every screen a screen can go to, each with its arguments. The application shell fills it in
/// (`app/GameNavigation.cpp`, the only file that knows every screen's class), so a screen reaches
/// another only through this table and never includes another screen's header. Each destination
/// builds its screen's scene, or gives null when the screen cannot be built (the director counts
/// a null replacement and keeps the screen on view). Main thread only.
struct Navigation {
    template <typename... Args> using Destination = std::function<engine::Ref<engine::Scene>(Args...)>;

    /// The startup screen (consent, first run, what's new, review, loading).
    Destination<> startup;
    /// The title screen.
    Destination<> title;
    /// Starts decoding the title's pictures and opening its fonts (and the main menu's) on worker
    /// threads, for a screen about to hand over to the title (building the title then takes them).
    std::function<void()> prefetchTitle;
    /// The tracking permission screen as the menu opens it (it goes back to the main menu).
    Destination<> tracking;
    /// The tracking permission screen as the startup opens it (it goes on to the title).
    Destination<> trackingAtStartup;
    /// The menu in one of its modes (`menu_mode`).
    Destination<const MenuPlace&> menu;
    /// The share screen with the score it offers to share.
    Destination<float> share;
    /// The puzzle's item selection.
    Destination<> itemSelection;
    /// A puzzle round of `mode` (0..2) with the chosen items (0..7).
    Destination<int, const std::vector<int>&> puzzleRound;
    /// The puzzle result of a round: its mode, score, coins and longest combo.
    Destination<int, int, int, int> puzzleResult;
    /// The action game's stage selection.
    Destination<> stageSelection;
    /// An action round on `stage` (1..15).
    Destination<int> actionRound;
    /// The action result of `stage` with the coins the round took.
    Destination<int, int> actionResult;
};

/// The table the screens go through. Aborts with one line when no table was ever set: a program
/// that runs screens must set one first (`installGameNavigation` in `app/GameNavigation.h`).
const Navigation& navigation();

/// Makes `table` the one `navigation()` gives, replacing any earlier one.
void setNavigation(Navigation table);
