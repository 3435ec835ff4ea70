#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "screens/Navigation.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The arguments a catalogue scene may take; each factory reads the ones its screen needs.
struct SceneArgs {
    /// Puzzle mode 0..2.
    int mode = 0;
    /// Puzzle items 0..7.
    std::vector<int> items;
    /// A round's score and coins (the result screens).
    int score = 0;
    int coins = 0;
    int maxCombo = 0;
    /// Action stage 1..15.
    int stage = 1;
    /// The menu's mode (`menu_mode`).
    int menuMode = menu_mode::kMain;
    /// The share screen's argument.
    float shareScore = 0.0f;
};

/// One screen the desktop player's `--scene`, the tests and the soak can open directly, built
/// through the game's navigation table (`gameNavigation`).
struct SceneEntry {
    std::string name;
    /// Builds the screen's scene from the arguments (null when it cannot be built). Empty for the
    /// application's own launch ("app"), which only the application object can start.
    std::function<engine::Ref<engine::Scene>(const SceneArgs&)> make;
};

/// Every screen by name, in a fixed order: "app" (the application's own launch), "sample" (the
/// engine's sample scene), "puzzle", then the game's other screens.
const std::vector<SceneEntry>& sceneCatalogue();

/// The entry called `name`, or null. Borrowed from the catalogue (lives for the program).
const SceneEntry* findCatalogueScene(std::string_view name);

/// The scene of the entry `name` built with `args`; null when the name is unknown or the entry has
/// no factory ("app").
[[nodiscard]] engine::Ref<engine::Scene> makeCatalogueScene(const std::string& name, const SceneArgs& args);
