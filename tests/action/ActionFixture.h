#pragma once

#include "action/CoinGetLayer.h"
#include "engine/base/Ref.h"
#include "engine/scene/TileMap.h"
#include "tests/screens/ScreenFixture.h"

#include <string>
#include <vector>

/// Small stage maps drawn as text, one string a row from the top:
///   '.' empty   '#' solid ("collision")   '^' one-way from above ("up_collision")
///   'v' one-way from below ("down_collision")   'o' a coin worth 1   'O' a coin worth 5
///   'x' a coin whose value is 7 (worth 5)   'b' a tile with only a decoration property
/// Tiles are 32 x 32 points.
std::string stageMapXml(const std::vector<std::string>& rows);

/// A map drawn by `rows` as above, its tile flags and its collision grid, for the movement rules
/// on their own (no engine running). Not copied: the grid points at the flags.
struct FixtureGrid {
    explicit FixtureGrid(const std::vector<std::string>& rows);
    FixtureGrid(const FixtureGrid&) = delete;
    FixtureGrid& operator=(const FixtureGrid&) = delete;

    engine::Ref<engine::TileMap> map;
    StageTileFlags flags;
    runner::StageGrid grid;
};

/// The headless engine with the game's data, plus a folder of fixture stage maps on the search path.
class ActionFixture : public ScreenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `xml` as "stage_<stage>.tmx" into the fixture folder.
    void writeStage(int stage, const std::string& xml);
    /// Writes the map drawn by `rows` as stage `stage` (use 900 and up: they start on the ground).
    void writeStage(int stage, const std::vector<std::string>& rows) { writeStage(stage, stageMapXml(rows)); }

    /// The stage `stage` built by the real factory and shown, or null (a test failure).
    CoinGetLayer* makeStage(int stage);
    /// The same, with the intro over: the round runs from the next frame.
    CoinGetLayer* makeRunningStage(int stage);
    /// Puts the runner at (x, y) and the map at (mapX, mapY), standing still.
    static void place(CoinGetLayer& stage, float x, float y, float mapX, float mapY);
    /// One movement step of the real round.
    static void step(CoinGetLayer& stage, int frames = 1);

private:
    std::string folder_;
};
