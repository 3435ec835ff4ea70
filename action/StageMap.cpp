// The stage map's file name, whether the stage starts low, and the checks a stage's map must pass.
#include "action/StageMap.h"

#include "engine/io/Tmx.h"
#include "engine/scene/TileMap.h"

#include <cstdio>

std::string stageMapFile(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "stage_%d.tmx", stage);
    return name;
}

bool startsLow(int stage) {
    switch (stage) {
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
    case 13:
    case 14:
    case 15:
        return true;
    default:
        return false;
    }
}

engine::Ref<engine::TileMap> loadStageMap(const std::string& file, std::string& fault) {
    fault.clear();
    engine::Tmx data;
    try {
        // The reader refuses what it cannot read (a missing or truncated file, another
        // orientation) with a message that already names the file.
        data = engine::Tmx::load(file);
    } catch (const engine::TmxError& error) {
        fault = error.what();
        return {};
    }
    if (data.tileWidth() <= 0 || data.tileHeight() <= 0) {
        fault = file + ": the map's tiles have no size";
        return {};
    }
    for (const char* name : {"collisionLayer", "coinLayer"}) {
        if (data.layer(name) == nullptr) {
            fault = file + ": the map has no tile layer \"" + name + "\"";
            return {};
        }
    }
    return engine::TileMap::create(std::move(data));
}
