#include "screens/SceneCatalogue.h"

#include "engine/sample/SampleScene.h"
#include "puzzle/GameLayer.h"

const std::vector<SceneEntry>& sceneCatalogue() {
    // One row per screen; whoever adds a screen adds its row here.
    static const std::vector<SceneEntry> catalogue{
        {"app", {}},
        {"sample",
         [](const SceneArgs&) { return engine::Ref<engine::Scene>(engine::SampleScene::create()); }},
        {"puzzle", [](const SceneArgs& a) { return GameLayer::sceneWithInt(a.mode, a.items); }},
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
