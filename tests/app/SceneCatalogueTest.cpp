// The scene catalogue: unique names, every factory building its scene, and arguments passed on.
#include "app/SceneCatalogue.h"
#include "tests/screens/ScreenFixture.h"

#include "puzzle/GameLayer.h"

#include <set>
#include <string>

namespace {

class SceneCatalogueTest : public ScreenFixture {};

TEST_F(SceneCatalogueTest, NamesAreUniqueAndEveryFactoryBuildsItsScene) {
    std::set<std::string> names;
    for (const SceneEntry& entry : sceneCatalogue()) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(names.insert(entry.name).second) << "listed twice";
        EXPECT_EQ(findCatalogueScene(entry.name), &entry);
        if (!entry.make) {
            EXPECT_EQ(entry.name, "app") << "only the app's own launch has no factory";
            continue;
        }
        engine::Ref<engine::Scene> scene = makeCatalogueScene(entry.name, SceneArgs{});
        ASSERT_TRUE(scene);
        runScene(scene);
        runFrames(3);
    }
    for (const char* required : {"app", "sample", "puzzle"}) {
        EXPECT_EQ(names.count(required), 1u) << required;
    }
}

TEST_F(SceneCatalogueTest, UnknownNamesAndTheAppsOwnLaunchGiveNoScene) {
    EXPECT_EQ(findCatalogueScene("nowhere"), nullptr);
    EXPECT_FALSE(makeCatalogueScene("nowhere", SceneArgs{}));
    EXPECT_FALSE(makeCatalogueScene("app", SceneArgs{}));
    EXPECT_FALSE(makeCatalogueScene("", SceneArgs{}));
}

TEST_F(SceneCatalogueTest, ArgumentsReachTheScreen) {
    SceneArgs args;
    args.mode = 2;
    args.items = {0, 3};
    engine::Ref<engine::Scene> scene = makeCatalogueScene("puzzle", args);
    ASSERT_TRUE(scene);
    ASSERT_FALSE(scene->children().empty());
    auto* board = dynamic_cast<GameLayer*>(scene->children().front().get());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->mode, 2);
    EXPECT_EQ(board->items, (std::vector<int>{0, 3}));
}

} // namespace
