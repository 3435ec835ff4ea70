#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace engine {
class TileMap;
} // namespace engine

/// The map file of stage `stage`: "stage_%d.tmx".
std::string stageMapFile(int stage);

/// Whether stage `stage` starts low: the map lowered and the runner high above the floor.
bool startsLow(int stage);

/// Reads the stage map `file` and checks what the stage needs of it: an orthogonal map with tiles
/// of a size above 0 and the tile layers "collisionLayer" and "coinLayer". On a fault gives null
/// and sets `fault` to one line naming the file and what is wrong.
engine::Ref<engine::TileMap> loadStageMap(const std::string& file, std::string& fault);
