// Stage maps drawn as text written as map files, and the fixture that builds, places and steps a stage.
#include "tests/action/ActionFixture.h"

#include "engine/io/Resources.h"
#include "engine/io/Tmx.h"
#include "engine/scene/TileLayer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileMap.h"
#include "services/Helper.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Local tile ids of the fixture tileset and the property each carries.
struct FixtureTile {
    char symbol;
    const char* property;
    const char* value;
    bool coinLayer;
};
constexpr FixtureTile kTiles[] = {
    {'#', "collision", "", false},      {'^', "up_collision", "", false}, {'v', "down_collision", "", false},
    {'o', "coin", "1", true},           {'O', "coin", "5", true},         {'x', "coin", "7", true},
    {'b', "decoration", "bush", false},
};

int gidOf(char symbol, bool coinLayer) {
    for (std::size_t i = 0; i < std::size(kTiles); ++i) {
        if (kTiles[i].symbol == symbol && kTiles[i].coinLayer == coinLayer) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

} // namespace

std::string stageMapXml(const std::vector<std::string>& rows) {
    const std::size_t cols = rows.empty() ? 0 : rows.front().size();
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"" << cols << "\" height=\""
        << rows.size() << "\" tilewidth=\"32\" tileheight=\"32\">\n"
        << " <tileset firstgid=\"1\" name=\"fixture\" tilewidth=\"32\" tileheight=\"32\" spacing=\"4\" "
           "margin=\"2\" tilecount=\"16\" columns=\"4\">\n"
        << "  <image source=\"tileset_with_padding.png\" width=\"144\" height=\"144\"/>\n";
    for (std::size_t i = 0; i < std::size(kTiles); ++i) {
        xml << "  <tile id=\"" << i << "\"><properties><property name=\"" << kTiles[i].property
            << "\" value=\"" << kTiles[i].value << "\"/></properties></tile>\n";
    }
    xml << " </tileset>\n";
    for (bool coinLayer : {false, true}) {
        xml << " <layer name=\"" << (coinLayer ? "coinLayer" : "collisionLayer") << "\" width=\"" << cols
            << "\" height=\"" << rows.size() << "\">\n  <data encoding=\"csv\">\n";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < cols; ++c) {
                xml << gidOf(rows[r][c], coinLayer) << (r + 1 == rows.size() && c + 1 == cols ? "" : ",");
            }
            xml << "\n";
        }
        xml << "  </data>\n </layer>\n";
    }
    xml << "</map>\n";
    return xml.str();
}

FixtureGrid::FixtureGrid(const std::vector<std::string>& rows)
    : map(engine::TileMap::create(engine::Tmx::parse(stageMapXml(rows), "fixture.tmx"))), flags(map->data()) {
    grid.layer = map->layer("collisionLayer");
    grid.flags = &flags;
    grid.columns = grid.layer->columns();
    grid.rows = grid.layer->rows();
    grid.tileWidth = 32.0f;
    grid.tileHeight = 32.0f;
}

void ActionFixture::SetUp() {
    ScreenFixture::SetUp();
    folder_ = (tempDir() / "maps").string();
    std::filesystem::create_directories(folder_);
    engine::Resources::addSearchPath(folder_);
}

void ActionFixture::TearDown() {
    std::vector<std::string> paths = engine::Resources::searchPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), folder_), paths.end());
    engine::Resources::clearSearchPaths();
    for (std::string& path : paths) {
        engine::Resources::addSearchPath(std::move(path));
    }
    ScreenFixture::TearDown();
}

void ActionFixture::writeStage(int stage, const std::string& xml) {
    std::ofstream(std::filesystem::path(folder_) / ("stage_" + std::to_string(stage) + ".tmx")) << xml;
}

CoinGetLayer* ActionFixture::makeStage(int stage) {
    engine::Ref<CoinGetLayer> layer = CoinGetLayer::createWithInt(stage);
    if (!layer) {
        ADD_FAILURE() << "no stage " << stage;
        return nullptr;
    }
    CoinGetLayer* raw = layer.get();
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    runScene(scene);
    return raw;
}

CoinGetLayer* ActionFixture::makeRunningStage(int stage) {
    // Past the first rounds the how-to-play panel stays closed and the countdown starts at once.
    while (Helper::needHelp(99)) {
    }
    CoinGetLayer* layer = makeStage(stage);
    if (layer != nullptr) {
        layer->endIntro();
    }
    return layer;
}

void ActionFixture::place(CoinGetLayer& stage, float x, float y, float mapX, float mapY) {
    stage.runner->setPosition(x, y);
    stage.runner->vx = 0.0f;
    stage.runner->vy = 0.0f;
    stage.map->setPosition(mapX, mapY);
}

void ActionFixture::step(CoinGetLayer& stage, int frames) {
    for (int i = 0; i < frames; ++i) {
        stage.moveChara(stage.runner, CoinGetLayer::kStep);
    }
}
