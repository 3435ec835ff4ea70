#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/Screen.h"

namespace engine {
class Label;
}

/// The screen after an action round. The round's coins go into the purse and the stage's best is
/// recorded as the screen is made; then the round's coins count up over 90 frames and the purse
/// over 150 frames while a "+ n" label floats away. Once the counts are done, a touch above the
/// bottom band goes back to the main menu (with an interstitial when the pacing allows).
///
/// The screen's state is public for the tests; its own labels, pictures and buttons are private,
/// seen from outside only through `widgets()`. Everything here runs on the engine's main thread.
class ResultCoinLayer : public engine::Layer, public Screen {
public:
    /// A scene holding a new result of `coins` taken on `stage`, or null.
    [[nodiscard]] static engine::Ref<engine::Scene> sceneWithInt(int stage, int coins);
    /// The layer alone (banks the coins and records the best), or null.
    [[nodiscard]] static engine::Ref<ResultCoinLayer> createWithInt(int stage, int coins);
    bool initWithInt(int stage, int coins);

    /// The purse label: `coins` capped at 999,999,999, with thousands separators.
    void updateCoinLabel(int coins);
    /// The got-coin label: "Coins : 1,234".
    void updateGotCoinLabel(int coins);

    /// One step of the count-up; stops itself when both counts are done.
    void update(float dt) override;
    /// Laid out again in place (the round is banked already): the sky and its fill follow the top
    /// edge; the count-up, a dialog and the panel go on as they were.
    engine::Ref<engine::Scene> relayOut() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onTouchCancelled(const engine::Touch& touch);

    /// Tag of the floating "+ n" label while it rises.
    static constexpr int kPlusTag = 1;
    /// The purse never shows more than this.
    static constexpr int kPurseCap = 999999999;

    int stage = 1;
    int coins = 0;
    int countFrames = 90;
    float countStep = 0.0f;
    float shownCoins = 0.0f;
    int newPurse = 0;
    float purseCount = 0.0f;
    bool newRecord = false;
    int purseFrames = 150;
    float floatTime = 2.5f;
    float purseStep = 0.0f;
    bool plusShown = false;
    engine::Size visibleSize;
    bool done = false;

    /// The screen's own elements, read-only: a test or a bot looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the screen moves them.
    struct Widgets {
        const engine::Label* gotCoinLabel = nullptr;
        const engine::Label* purseLabel = nullptr;
        const engine::Label* recordLabel = nullptr;
    };
    Widgets widgets() const;

private:
    // The screen's own elements (see Widgets); all are owned by the layer's subtree.
    engine::Label* gotCoinLabel = nullptr;
    engine::Label* purseLabel = nullptr;
    engine::Label* recordLabel = nullptr;

    void buildScreen(int oldPurse);
    void showPlus();

    // Hung from the top edge, and filling up to it: what a re-layout moves and grows.
    engine::Node* sky_ = nullptr;
    engine::Node* fill_ = nullptr;
};
