#include "screens/MainMenuHandOver.h"

#include "engine/core/Director.h"
#include "screens/SceneCatalogue.h"

#include <cstdio>

namespace {

constexpr float kFadeSeconds = 0.3f;

} // namespace

bool replaceWithMainMenu() {
    // TODO(menu): call MenuLayer::sceneWithInt(0, 0, 0, 0, 0) directly once the menu screen is on
    // main; until then the catalogue's "menu" row stands for it, and without one the screen stays.
    SceneArgs args;
    engine::Ref<engine::Scene> menu = makeCatalogueScene("menu", args);
    if (!menu) {
        std::fprintf(stderr, "coincascade: the main menu is not built yet; staying on this screen\n");
        return false;
    }
    engine::Director::instance().replaceScene(menu, kFadeSeconds);
    return true;
}
