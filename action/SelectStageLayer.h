#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/core/KeyListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/IdleWatch.h"
#include "screens/Screen.h"

namespace engine {
class ImageButton;
class Label;
class Menu;
class Node;
class Sprite;
} // namespace engine

/// Stage selection: one of the 15 action stages at a time, browsed with "prev" and "next", with
/// its picture, its best coins, the lock of a stage the player's level has not reached and the
/// waiting time after a play, refreshed every second. "PLAY" starts the round of an open stage
/// that is not waiting; the reward-video button lets the host's video clear the wait. The shown
/// stage is saved at every change and shown again on the next visit.
///
/// The work is split by topic: SelectStageLayer.cpp holds the shown stage, its refresh every second
/// and the input; SelectStageLayerScreen.cpp builds the header, the title, the stage area and the
/// bottom band.
///
/// The screen's state is public for the tests; its own labels, pictures and buttons are private,
/// seen from outside only through `widgets()`. Everything here runs on the engine's main thread.
class SelectStageLayer : public engine::Layer, public Screen {
public:
    /// A scene holding a new stage selection, or null.
    [[nodiscard]] static engine::Ref<engine::Scene> scene();
    /// The same; the main menu's row opens it under either name.
    [[nodiscard]] static engine::Ref<engine::Scene> createScene();
    [[nodiscard]] static engine::Ref<SelectStageLayer> create();
    bool init();

    /// Back button and back key: to the main menu.
    void back_pushed(engine::Node* sender);
    /// "prev": the stage before (nothing at stage 1).
    void back(engine::Node* sender);
    /// "next": the stage after (nothing at the last stage).
    void next(engine::Node* sender);
    /// "PLAY" (tag 0) and the reward video (tag 1).
    void button_pushed(engine::Node* sender);

    /// Shows `stage`: title, best coins, picture, lock, prev / next, then its playability.
    void updateStageInfo(int stage);
    /// The waiting time and what the two buttons allow for `stage`, as of now.
    void updateStageTimeInfo(int stage);
    /// Every second: ads back to the footer after a panel, playability, the idle minute.
    void checkSleep(float dt);
    /// Shows the resume panel unless it is already up.
    void enterForeground() override;
    /// Built again showing the same stage, with its open panel.
    engine::Ref<engine::Scene> relayOut() override;

    /// The first-play arrow's bobbing, one step a frame while the arrow is shown.
    void update(float dt) override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onTouchCancelled(const engine::Touch& touch);
    void onKeyPressed(engine::KeyCode key);

    static constexpr int kArrowTag = 5000;
    static constexpr int kPlayTag = 0;
    static constexpr int kMovieTag = 1;

    int arrowCounter = -1;
    int arrowPeriod = 50;
    float verticalMargin = 0.0f;
    engine::Size visibleSize;
    /// The idle timer: reset by every touch, key and button, counted by `checkSleep`.
    IdleWatch idleWatch{*this};
    int stage = 1;

    /// The screen's own elements, read-only: a test or a bot looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the screen moves them.
    struct Widgets {
        const engine::Label* coinLabel = nullptr;
        const engine::Label* stageTitleLabel = nullptr;
        const engine::Label* stageInfoLabel = nullptr;
        const engine::Label* playStageLabel = nullptr;
        const engine::Sprite* stagePicture = nullptr;
        const engine::Sprite* lockPicture = nullptr;
        const engine::Label* lockLabel = nullptr;
        const engine::ImageButton* prevButton = nullptr;
        const engine::ImageButton* nextButton = nullptr;
        const engine::Label* canPlayLabel = nullptr;
        const engine::Label* cannotPlayLabel = nullptr;
        const engine::Label* waitingLabel = nullptr;
        const engine::Menu* playMenu = nullptr;
        const engine::ImageButton* playButton = nullptr;
        const engine::ImageButton* movieButton = nullptr;
    };
    Widgets widgets() const;

private:
    // The screen's own elements (see Widgets); all are owned by the layer's subtree.
    engine::Label* coinLabel = nullptr;
    engine::Label* stageTitleLabel = nullptr;
    engine::Label* stageInfoLabel = nullptr;
    engine::Label* playStageLabel = nullptr;
    engine::Sprite* stagePicture = nullptr;
    engine::Sprite* lockPicture = nullptr;
    engine::Label* lockLabel = nullptr;
    engine::ImageButton* prevButton = nullptr;
    engine::ImageButton* nextButton = nullptr;
    engine::Label* canPlayLabel = nullptr;
    engine::Label* cannotPlayLabel = nullptr;
    engine::Label* waitingLabel = nullptr;
    engine::Menu* playMenu = nullptr;
    engine::ImageButton* playButton = nullptr;
    engine::ImageButton* movieButton = nullptr;

    void buildHeader(float header);
    float buildTitle(float header);
    void buildStageArea(float top);
    void buildBand(float blank);
    void leaveSchedule();
};
