#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "tests/screens/ScreenFixture.h"

#include <string>

namespace engine {
class Node;
}
class ResultCoinLayer;
class SelectStageLayer;

/// The screen fixture with a host that has a reward video ready, for the stage selection and the
/// action result: each screen opened on a fresh director, as after a launch.
class StagesFixture : public ScreenFixture {
protected:
    void SetUp() override;

    /// A stage selection built by the real scene factory, shown as the running scene.
    SelectStageLayer* openStages();
    /// An action result built by the real scene factory, shown as the running scene.
    ResultCoinLayer* openResult(int stage, int coins);
    /// Drops the shown scene and every schedule, as a new launch would start.
    static void freshDirector();
    /// The name of the screen layer of the running scene ("" when there is none).
    static std::string runningScreenName();
    /// Runs frames until a scene fade under way has ended.
    void finishFade();
    /// A tap on the middle of `node` through the real dispatch.
    void tapOn(const engine::Node& node);
};
