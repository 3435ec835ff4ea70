// The screen fixture for the stage selection and the action result, with a reward video ready.
#include "tests/action/StagesFixture.h"

#include "action/ResultCoinLayer.h"
#include "action/SelectStageLayer.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

void StagesFixture::SetUp() {
    ScreenFixture::SetUp();
    host().answer("canShowRewardAd", true);
}

void StagesFixture::freshDirector() {
    // Replacing a running scene would leave a fade pending (and input blocked) until the next
    // frame. Done before a screen is made, since it drops every schedule.
    engine::Director::instance().reset();
}

SelectStageLayer* StagesFixture::openStages() {
    freshDirector();
    engine::Ref<engine::Scene> scene = SelectStageLayer::scene();
    if (!scene || scene->children().empty()) {
        ADD_FAILURE() << "no stage selection";
        return nullptr;
    }
    auto* layer = dynamic_cast<SelectStageLayer*>(scene->children().front().get());
    runScene(scene);
    return layer;
}

ResultCoinLayer* StagesFixture::openResult(int stage, int coins) {
    freshDirector();
    engine::Ref<engine::Scene> scene = ResultCoinLayer::sceneWithInt(stage, coins);
    if (!scene || scene->children().empty()) {
        ADD_FAILURE() << "no result for stage " << stage << " and " << coins << " coins";
        return nullptr;
    }
    auto* layer = dynamic_cast<ResultCoinLayer*>(scene->children().front().get());
    runScene(scene);
    return layer;
}

std::string StagesFixture::runningScreenName() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr || scene->children().empty()) {
        return "";
    }
    return scene->children().front()->getName();
}

void StagesFixture::finishFade() {
    for (int i = 0; i < 60 && engine::Director::instance().isTransitioning(); ++i) {
        runFrames(1);
    }
}

void StagesFixture::tapOn(const engine::Node& node) {
    tap(worldCentre(node));
}
