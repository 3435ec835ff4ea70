#pragma once

#include <gtest/gtest.h>

namespace engine::test {

/// Adds the game data the tests read to the resource search, once: $GAME_RESOURCES (a folder or a
/// zip archive of it; the test main sets it to this checkout's resources/ unless it is given),
/// else this checkout's resources/. False when it cannot be read.
bool addGameData();

/// A test that reads the game data (the font, pictures), whatever earlier tests left searched.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(addGameData()); }
};

} // namespace engine::test
