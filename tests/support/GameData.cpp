// Adding the game data the tests read to the resource search, once.
#include "tests/support/GameData.h"

#include "engine/io/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace engine::test {

bool addGameData() {
    const char* env = std::getenv("GAME_RESOURCES");
    const std::string place = env != nullptr ? env : GAME_TEST_RESOURCES;
    const auto& places = Resources::searchPaths();
    return std::find(places.begin(), places.end(), place) != places.end() ||
           Resources::addSearchPath(place);
}

} // namespace engine::test
