// The level checker over the real stages: every coin reachable, the stage table and maps agreeing.
#include "tests/action/LevelCheck.h"
#include "tests/action/ActionFixture.h"

#include "engine/io/Resources.h"
#include "services/Helper.h"

namespace {

class LevelCheckTest : public ActionFixture, public testing::WithParamInterface<int> {};

TEST_P(LevelCheckTest, EveryCoinCanBeReachedFromTheStart) {
    const StageReport report = checkStage(GetParam(), false, false);
    ASSERT_TRUE(report.fault.empty()) << report.fault;
    EXPECT_GT(report.coinTiles, 0);
    std::string missing;
    for (const std::string& cell : report.unreachable) {
        missing += " " + cell;
    }
    EXPECT_TRUE(report.unreachable.empty()) << "coins (column,row) not reached:" << missing;
    std::printf("%s\n", reportLine(report).c_str());
}

INSTANTIATE_TEST_SUITE_P(Stages, LevelCheckTest, testing::Range(1, 16),
                         [](const testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

TEST_F(LevelCheckTest, TheStageTableAndTheMapsAgree) {
    EXPECT_EQ(Helper::getMaxStage(), 15);
    for (int stage = 1; stage <= Helper::getMaxStage(); ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(Helper::getStagePlayTime(stage), 30.0f);
        EXPECT_TRUE(CoinGetLayer::createWithInt(stage)) << "every stage of the table has a map";
    }
    EXPECT_FALSE(engine::Resources::exists("stage_16.tmx")) << "no map past the table";
}

// The bot plays one real round through the touch zones and takes coins.
TEST_F(LevelCheckTest, TheRunnerBotPlaysARound) {
    const StageReport report = checkStage(1, false, true);
    EXPECT_GT(report.botWorth, 0);
}

} // namespace
