#pragma once

#include "action/CharaSprite.h"
#include "action/RunnerPhysics.h"
#include "action/StageCollision.h"
#include "action/StageTileFlags.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/core/AccelerationListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/Screen.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class ColorLayer;
class Label;
class Node;
class Sprite;
class TileLayer;
class TileMap;
} // namespace engine

/// The action stage: the runner collects the coins of a tile map against a 30-second clock.
///
/// The work is split by topic: CoinGetLayer.cpp builds the map, the runner, the screen and the
/// intro; CoinGetLayerRound.cpp runs the round (the clock, the touch zones and the tilt, the pause,
/// the end); CoinGetLayerMovement.cpp is `moveChara`, over the rules of RunnerPhysics.cpp and
/// StageCollision.cpp.
///
/// Creation builds the screen and loads "stage_%d.tmx"; `startGame` runs every frame: first the
/// intro (how-to-play panel, countdown, "START!"), then the round (clock, movement, coins), then
/// the end. The movement step is `moveChara`, which feeds the stage's fields to the runner's rules
/// (RunnerPhysics.h, StageCollision.h: plain functions over a state value) and shows their outcome.
///
/// The round's state is public (the map and the runner with it): the round loop, the touch
/// handlers, the tests and the runner bot all work on it directly. The screen's own labels,
/// buttons and panels are private, seen from outside only through `widgets()`. Everything here
/// runs on the engine's main thread.
class CoinGetLayer : public engine::Layer, public Screen {
public:
    /// A touch id that is no touch.
    static constexpr int kNoTouch = -1;
    /// Fixed time step of the round, whatever the frame time: 1/60 s in single precision.
    static constexpr float kStep = runner::kStep;

    /// A scene holding a new stage `stage` (1 and up), or null when it cannot be built.
    [[nodiscard]] static engine::Ref<engine::Scene> sceneWithInt(int stage);
    /// A new stage layer, or null (the reason written as one line to the game's log).
    [[nodiscard]] static engine::Ref<CoinGetLayer> createWithInt(int stage);
    /// Builds the stage; false when its map or a picture is missing or the map is unfit.
    bool initWithInt(int stage);

    ~CoinGetLayer() override;
    void onExit() override;

    /// The input-mode buttons of the how-to-play panel: tag 0 tilt, any other tag buttons.
    void howtoplay_ok(int tag);
    /// The change-mode button: shows the how-to-play panel again.
    void show_howtoplay();

    /// The intro's last frame at once: the band and the panel go, the pause corner shows, the
    /// stage's play date is saved; the round runs from the next frame.
    void endIntro();
    /// The per-frame loop: the intro, then the round, then the end (fixed 1/60 s a call).
    void startGame(float dt);
    /// One movement step of `runner` over `dt` seconds: jump, gravity, scrolling, collisions.
    void moveChara(CharaSprite* runner, float dt);
    /// Tests sample (e, f) of `runner` at the candidate (x, y) with the map at (mapX, mapY).
    runner::CollisionResult getCollision(float x, float y, float mapX, float mapY, int e, int f, int colsW,
                                         int rowsH, CharaSprite* runner, bool checkUp, bool checkDown,
                                         bool horizontal, float dx, float dy) const;
    /// Asks for a jump in the next movement step.
    void charaJump();
    /// Collects the coins under the runner's box.
    void getSomething();

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onTouchCancelled(const engine::Touch& touch);
    void onAcceleration(const engine::Acceleration& reading);

    /// The pause panel's "resume": the pause button shows again and the round runs on.
    void resumeFromPause() override;
    /// The pause corner's press, while the corner would answer a finger.
    bool pauseRound() override;
    /// The round re-lays its nodes where a stage opened at the new height has them (the labels
    /// under the top edge, the sky up to it, the panels in the middle, a short map lifted to
    /// reach the top) and plays on, the runner and the map where they were; its pause panel is
    /// made again.
    engine::Ref<engine::Scene> relayOut() override;
    /// The pause panel's "To_Course_Select": the coins so far go to the purse, and to the stage's
    /// best when they beat it. Banks once, however often it is called.
    void leaveFromPause() override;

    /// The collision layer as the plain collision functions read it.
    runner::StageGrid stageGrid() const;
    /// What the movement rules hold still for `chara` on this stage: the grid, the screen, the
    /// scroll lines, the map's highest place, the box, the jump speed and gravity.
    runner::Course course(const CharaSprite& chara) const;
    /// The runner's and the map's positions now, with the runner's box.
    runner::RunnerPlace runnerPlace() const;
    /// The coin layer's cell under the point (px, py) relative to the map; false outside the map.
    bool coinCellAt(double px, double py, int& column, int& row) const;
    /// A cell of the coin layer: column, and row from the top.
    using CoinCell = runner::CoinCell;
    /// The cells the coin pickup tests for the runner where it stands, in the order it tests
    /// them (points outside the map left out). Returns how many of `cells` it filled.
    int coinCellsUnderRunner(std::array<CoinCell, 6>& cells) const;

    bool seMuted = false;
    float marginY = 0.0f;
    int coins = 0;
    float timeLeft = 30.0f;
    engine::Size visibleSize;
    bool tiltMode = false;
    int leftTouch = kNoTouch;
    int rightTouch = kNoTouch;
    bool timeOver = false;
    float jumpSpeed = runner::kJumpSpeed;
    float rightLine = 400.0f;
    float leftLine = runner::kLeftLine;
    float topLine = 876.0f;
    float bottomLine = runner::kBottomLine;
    float startX = runner::kStartX;
    float tiltValue = 0.0f;
    engine::TileMap* map = nullptr;
    engine::TileLayer* collisionLayer = nullptr;
    engine::TileLayer* coinLayer = nullptr;
    float controlHeight = runner::kFloorY;
    bool jumpRequest = false;
    float mapBaseY = runner::kFloorY;
    int maxJumps = runner::kMaxJumps;
    int jumpCount = 0;
    float startHeight = 0.0f;
    CharaSprite* runner = nullptr;
    float tileWidth = 32.0f;
    float tileHeight = 32.0f;
    int stage = 1;
    bool intro = true;
    int frameCounter = 0;
    int lastCountdownSecond = 3;
    float endDelay = 1.0f;
    /// Whether this round's coins are in the purse (left through the pause panel).
    bool banked = false;

    /// What each tile of the map does, read once at creation.
    StageTileFlags tileFlags;

    /// The screen's own elements, read-only: a test or a bot looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the screen moves them.
    struct Widgets {
        const engine::Label* coinLabel = nullptr;
        const engine::Label* timeLabel = nullptr;
        const engine::Node* countdownBand = nullptr;
        const engine::Label* countdownLabel = nullptr;
        const engine::Label* startLabel = nullptr;
        const engine::Sprite* howToPlayPanel = nullptr;
        const engine::Node* changeModeArea = nullptr;
        const engine::ColorLayer* redOverlay = nullptr;
        const engine::Sprite* jumpButton = nullptr;
        const engine::Sprite* leftButton = nullptr;
        const engine::Sprite* rightButton = nullptr;
        const engine::Sprite* smallJumpButton = nullptr;
        const engine::Sprite* pauseButton = nullptr;
    };
    Widgets widgets() const;

private:
    // The screen's own elements (see Widgets); all are owned by the layer's subtree.
    engine::Label* coinLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Node* countdownBand = nullptr;
    engine::Label* countdownLabel = nullptr;
    engine::Label* startLabel = nullptr;
    engine::Sprite* howToPlayPanel = nullptr;
    engine::Node* changeModeArea = nullptr;
    engine::ColorLayer* redOverlay = nullptr;
    engine::Sprite* jumpButton = nullptr;
    engine::Sprite* leftButton = nullptr;
    engine::Sprite* rightButton = nullptr;
    engine::Sprite* smallJumpButton = nullptr;
    engine::Sprite* pauseButton = nullptr;

    bool loadMap();
    void buildScreen();
    void buildButtons();
    void buildLabels();
    void buildIntro();
    void buildHowToPlay();
    bool buildRunner();
    void placeStart();
    void registerInput();
    void showInputMode();
    void runIntro();
    void runRound();
    void endRound();
    void openPause();
    /// The active jump button: the big one in tilt mode, the small one in button mode.
    engine::Sprite* activeJumpButton() const;
    bool inControlArea(engine::Vec2 at) const;

    // Laid out from the top edge (the labels, the pause button), and what reaches up to it from
    // the control strip (the sky, the red flash): what a re-layout moves or grows.
    std::vector<engine::Node*> fromTop_;
    std::array<engine::Node*, 2> upToTop_{};
};
