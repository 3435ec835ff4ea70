#include "screens/SceneCatalogue.h"

#include "action/CoinGetLayer.h"
#include "action/ResultCoinLayer.h"
#include "action/SelectStageLayer.h"
#include "engine/sample/SampleScene.h"
#include "engine/scene/Layer.h"
#include "puzzle/GameLayer.h"
#include "puzzle/ResultLayer.h"
#include "puzzle/SelectItemLayer.h"
#include "screens/DefaultLayer.h"
#include "screens/InterstitialLayer.h"
#include "screens/MenuLayer.h"
#include "screens/ShareLayer.h"
#include "screens/TitleLayer.h"
#include "screens/TrackingLayer.h"

namespace {

// The panel of `form` over `screen` (a scene of its own), as the screen would add it.
engine::Ref<engine::Scene> withPanel(engine::Ref<engine::Node> screen, int form) {
    if (!screen || InterstitialLayer::addTo(*screen, form) == nullptr) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(std::move(screen));
    return scene;
}

} // namespace

const std::vector<SceneEntry>& sceneCatalogue() {
    // One row per screen; whoever adds a screen adds its row here.
    static const std::vector<SceneEntry> catalogue{
        {"app", {}},
        {"sample",
         [](const SceneArgs&) { return engine::Ref<engine::Scene>(engine::SampleScene::create()); }},
        {"puzzle", [](const SceneArgs& a) { return GameLayer::sceneWithInt(a.mode, a.items); }},
        {"action", [](const SceneArgs& a) { return CoinGetLayer::sceneWithInt(a.stage); }},
        {"items", [](const SceneArgs&) { return SelectItemLayer::createScene(); }},
        {"result",
         [](const SceneArgs& a) { return ResultLayer::sceneWithInt(a.mode, a.score, a.coins, a.maxCombo); }},
        {"pause", [](const SceneArgs& a) { return withPanel(GameLayer::createWithInt(a.mode, a.items), 2); }},
        {"resume", [](const SceneArgs&) { return withPanel(SelectItemLayer::create(), 0); }},
        {"exit", [](const SceneArgs&) { return withPanel(engine::Layer::create(), 1); }},
        {"menu", [](const SceneArgs& a) { return MenuLayer::sceneWithInt(a.menuMode, 0, 0, 0, 0); }},
        {"stages", [](const SceneArgs&) { return SelectStageLayer::scene(); }},
        {"action-result", [](const SceneArgs& a) { return ResultCoinLayer::sceneWithInt(a.stage, a.coins); }},
        {"startup", [](const SceneArgs&) { return DefaultLayer::scene(); }},
        {"title", [](const SceneArgs&) { return TitleLayer::scene(); }},
        {"share", [](const SceneArgs& a) { return ShareLayer::sceneWithFloat(a.shareScore); }},
        {"tracking", [](const SceneArgs&) { return TrackingLayer::scene(); }},
        {"tracking-startup", [](const SceneArgs&) { return TrackingLayer::sceneWithInt(-1); }},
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
