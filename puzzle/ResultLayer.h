#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/core/KeyListener.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/ModalOwner.h"
#include "screens/Screen.h"

#include <cstdint>

namespace engine {
class Label;
class Menu;
class Sprite;
} // namespace engine

/// The screen after every puzzle round. At creation, before anything is drawn, it banks the round:
/// the coins go into the purse and the same amount into the main level's experience (level-ups
/// included, the first unlock the new level brings announced in a dialog), a combo bonus is added
/// to the score and the total becomes the mode's high score (with its hash) when it beats the
/// stored one; the mode's best goes to the host's leaderboard. Then it counts up the bonus, the
/// total and the coins flowing into the purse while the level bar fills; once that is over a touch
/// above the bottom bar goes back to the main menu.
///
/// The round's figures and the count-up's state are public for the tests; the screen's own labels,
/// bar and share button are private, seen from outside only through `widgets()`. Everything runs on
/// the engine's main thread.
class ResultLayer : public engine::Layer, public Screen {
public:
    /// A scene holding a new result for the round's mode, score, coins and longest combo.
    [[nodiscard]] static engine::Ref<engine::Scene> sceneWithInt(int mode, int score, int coins,
                                                                 int maxCombo);
    [[nodiscard]] static engine::Ref<ResultLayer> createWithInt(int mode, int score, int coins, int maxCombo);

    ResultLayer();
    ~ResultLayer() override;

    /// Banks the round and builds the screen; false when a picture is missing (the round is banked
    /// all the same: nothing of it is lost).
    bool initWithInt(int mode, int score, int coins, int maxCombo);
    /// One step of the count-up (see the class comment).
    void update(float dt) override;
    /// Laid out again in place (the round is banked already): the sky and its fill follow the top
    /// edge; the count-up, a dialog and the panel go on as they were.
    engine::Ref<engine::Scene> relayOut() override;

    /// The experience step: the saving form (`save`, once at creation) adds `gain` to the stored
    /// experience with its level-ups and unlock announcement; the display form moves the bar by
    /// `gain` from the shown level and experience.
    void saveOrDisplayLevelAndExp(bool save, float gain);
    void updateLevelMeter(int level, int maxLevel, float exp, float need);
    /// The purse, capped at 999,999,999.
    void updateCoinLabel(std::int64_t coins);
    void updateBonusLabel(int bonus);
    void updateTotalLabel(int total);
    /// The share button: hands the host a text with the total and the mode.
    void twitter_button_pushed(engine::Node* sender);

    void addModal() { modals.addModal(); }
    void checkModal(float dt) { modals.checkModal(dt); }
    void deleteModal() { modals.deleteModal(); }
    void modal_appear(float dt) { modals.modal_appear(dt); }
    void modal_disappear(float dt) { modals.modal_disappear(dt); }

    /// coins x min(level, 100) x max combo multiplied in 32-bit integers (wrapping past 2^31, as
    /// the phone's arithmetic does, without undefined behaviour), then x 0.2 in float.
    static int comboBonus(int coins, int levelBefore, int maxCombo);

    static constexpr int kDialogKind = 9999;
    static constexpr float kMeterWidth = 310.0f;
    static constexpr int kLevelTag = 1;
    static constexpr int kFillTag = 2;
    static constexpr int kExpTextTag = 3;
    static constexpr int kPurseCap = 999'999'999;

    ModalOwner modals;
    bool unlockDialogOpened = false;
    int mode = 0;
    int score = 0;
    int coins = 0;
    int maxCombo = 0;
    int bonusFrames = 90;
    float bonusStep = 0.0f;
    int totalFrames = 60;
    float totalStep = 0.0f;
    int bonus = 0;
    int total = 0;
    float bonusShown = 0.0f;
    float totalShown = 0.0f;
    std::int64_t purseAfter = 0;
    float coinsShown = 0.0f;
    bool newRecord = false;
    int coinFrames = 150;
    float floatUpTime = 2.5f;
    bool floatUpsMade = false;
    int shownLevel = 0;
    float shownExp = 0.0f;
    int maxLevel = 999;
    float shownNeed = 0.0f;
    int savedLevel = 0;
    int savedExp = 0;
    engine::Size visibleSize;
    float meterWidth = kMeterWidth;
    float coinStep = 0.0f;
    bool finished = false;

    /// The screen's own elements, read-only: a test or a bot looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the screen moves them.
    struct Widgets {
        const engine::Label* bonusLabel = nullptr;
        const engine::Label* totalLabel = nullptr;
        const engine::Label* coinLabel = nullptr;
        const engine::Label* newRecordLabel = nullptr;
        const engine::Sprite* bottomBar = nullptr;
        const engine::Menu* shareMenu = nullptr;
    };
    Widgets widgets() const;

private:
    // The screen's own elements (see Widgets); all are owned by the layer's subtree.
    engine::Label* bonusLabel = nullptr;
    engine::Label* totalLabel = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* newRecordLabel = nullptr;
    engine::Sprite* bottomBar = nullptr;
    engine::Menu* shareMenu = nullptr;

    void announceUnlock(int level);
    bool openUnlocked(const char* textKey, const char* comment);
    bool buildScreen(int levelBefore);
    void makeFloatUps();
    /// One frame of a count-up phase; true on the frame it ends (the exact figure is shown then).
    bool countUp(int& frames, float step, float& shown, int exact, void (ResultLayer::*show)(int));
    bool onTouchBegan(const engine::Touch& touch);

    engine::Ref<engine::TouchListener> touchListener_;
    engine::Ref<engine::KeyListener> keyListener_;
    // Hung from the top edge, and filling up to it: what a re-layout moves and grows.
    engine::Node* sky_ = nullptr;
    engine::Node* fill_ = nullptr;
};
