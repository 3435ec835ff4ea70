// Every screen by name, each built through the game's navigation table.
#include "app/SceneCatalogue.h"

#include "app/GameNavigation.h"
#include "engine/sample/SampleScene.h"
#include "engine/scene/Layer.h"
#include "screens/InterstitialLayer.h"

namespace {

// The panel of `form` over the screen of `scene`, as the screen would add it to itself.
engine::Ref<engine::Scene> withPanel(engine::Ref<engine::Scene> scene, int form) {
    if (!scene || scene->children().empty() ||
        InterstitialLayer::addTo(*scene->children().front(), form) == nullptr) {
        return {};
    }
    return scene;
}

// The exit panel over an empty layer rather than over the title, whose back key opens it.
engine::Ref<engine::Scene> exitPanel() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    return withPanel(std::move(scene), InterstitialLayer::Exit);
}

} // namespace

const std::vector<SceneEntry>& sceneCatalogue() {
    // One row per destination of the navigation table (and the panels over them); whoever adds a
    // destination adds its row here.
    static const std::vector<SceneEntry> catalogue{
        {"app", {}},
        {"sample",
         [](const SceneArgs&) { return engine::Ref<engine::Scene>(engine::SampleScene::create()); }},
        {"puzzle", [](const SceneArgs& a) { return gameNavigation().puzzleRound(a.mode, a.items); }},
        {"action", [](const SceneArgs& a) { return gameNavigation().actionRound(a.stage); }},
        {"items", [](const SceneArgs&) { return gameNavigation().itemSelection(); }},
        {"result",
         [](const SceneArgs& a) {
             return gameNavigation().puzzleResult(a.mode, a.score, a.coins, a.maxCombo);
         }},
        {"pause",
         [](const SceneArgs& a) {
             return withPanel(gameNavigation().puzzleRound(a.mode, a.items), InterstitialLayer::Pause);
         }},
        {"resume",
         [](const SceneArgs&) {
             return withPanel(gameNavigation().itemSelection(), InterstitialLayer::Resume);
         }},
        {"exit", [](const SceneArgs&) { return exitPanel(); }},
        {"menu", [](const SceneArgs& a) { return gameNavigation().menu({.mode = a.menuMode}); }},
        {"stages", [](const SceneArgs&) { return gameNavigation().stageSelection(); }},
        {"action-result", [](const SceneArgs& a) { return gameNavigation().actionResult(a.stage, a.coins); }},
        {"startup", [](const SceneArgs&) { return gameNavigation().startup(); }},
        {"title", [](const SceneArgs&) { return gameNavigation().title(); }},
        {"share", [](const SceneArgs& a) { return gameNavigation().share(a.shareScore); }},
        {"tracking", [](const SceneArgs&) { return gameNavigation().tracking(); }},
        {"tracking-startup", [](const SceneArgs&) { return gameNavigation().trackingAtStartup(); }},
    };
    return catalogue;
}

const SceneEntry* findCatalogueScene(std::string_view name) {
    for (const SceneEntry& entry : sceneCatalogue()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

engine::Ref<engine::Scene> makeCatalogueScene(const std::string& name, const SceneArgs& args) {
    const SceneEntry* entry = findCatalogueScene(name);
    if (entry == nullptr || !entry->make) {
        return {};
    }
    return entry->make(args);
}
