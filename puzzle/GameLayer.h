#pragma once

#include "engine/actions/Animation.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "puzzle/BoardCodes.h"
#include "puzzle/BoardRules.h"
#include "puzzle/BoardTiles.h"
#include "puzzle/TileSprite.h"
#include "screens/Screen.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class ColorLayer;
class Label;
class Node;
class Sprite;
} // namespace engine

/// The puzzle screen: 7 columns of 14 rows of tiles (rows 0..6 visible, 7..13 a hidden reserve),
/// the ring at the centre, the score, coin and time displays, the countdown band and the
/// how-to-play panel. Cells are keyed column + 10 x row.
///
/// The round's state is public: the round loop, the touch handlers and the special effects all
/// work on it directly, and the tests and bots read and set it. The screen's own elements are
/// private, seen from outside only through `widgets()`. Everything here runs on the engine's main
/// thread.
///
/// The work is split by topic: GameLayer.cpp builds the board, GameLayerScreen.cpp the screen around
/// it, GameLayerGroups.cpp finds groups, GameLayerTouch.cpp takes the finger, GameLayerEffects.cpp
/// sets off the special tiles and the row runner, and GameLayerRound.cpp / GameLayerMoves.cpp run
/// the round frame by frame.
class GameLayer : public engine::Layer, public Screen {
public:
    /// A scene holding a new board of `mode` (0, 1, 2: groups of 3, 4, 5) with the chosen items.
    [[nodiscard]] static engine::Ref<engine::Scene> sceneWithInt(int mode, std::vector<int> items);
    /// A new board layer, or null when a tile picture is missing from the sprite-frame cache.
    [[nodiscard]] static engine::Ref<GameLayer> createWithInt(int mode, std::vector<int> items);
    /// Builds the board and the screen; false when a picture is missing.
    bool initWithInt(int mode, std::vector<int> items);

    ~GameLayer() override;

    /// The pause panel's resume: the pause button shows again, and with it the round runs on.
    void resumeFromPause() override;
    /// The pause corner's press, while the corner would answer a finger.
    bool pauseRound() override;
    /// The round re-lays its nodes where a board opened at the new height has them (the board in
    /// the middle, the scores under the top edge) and plays on; its pause panel is made again.
    engine::Ref<engine::Scene> relayOut() override;

    /// The type of a new tile: board::kNoSpecial (an ordinary colour, drawn by the caller) or a
    /// special (board::kColourBomb, kBomb, kLightning). Always takes three random draws; counts the
    /// specials made.
    int decideType();
    /// A new tile showing `type` (not placed, fields zero), or null when its frame is missing.
    engine::Ref<TileSprite> makeTileSprite(int type);

    /// Would a tile of `colour` at (col, row) complete a group? `from` is the direction the walk
    /// arrived by (0 at the start). The caller sets `checkCount` to 1 first. Counts steps, not
    /// distinct tiles, and changes nothing on the board.
    bool preCheckErase(int colour, int row, int col, int from);
    /// One step of the pre-check onto (col, row), reached in direction `dir`.
    bool preCheckEraseEach(int colour, int row, int col, int dir);
    /// One expansion of the group check from (col, row): a depth-first fill over like tiles that
    /// marks them and erases them together once `groupSize` is reached. The caller marks the
    /// starting tile, puts its key alone in `checkList` and sets `checkCount` to 1.
    void checkErase(int colour, int row, int col, int dir);
    /// One step of the group check onto (col, row).
    void checkEraseEach(int colour, int row, int col, int dir);
    /// Coins for one erased colour tile: `mode` + 1.
    void addTotalDelNum();

    /// The per-frame function of the round: countdown, clock, moving, checking, scoring, falling,
    /// and after the time is up the remaining specials and the result button. Scheduled every frame
    /// from creation until the result button has risen; dt in seconds.
    void startGame(float dt);
    /// The result button: the first press hands the round's figures to the result screen.
    void push_result();

    /// The touch handlers of the layer's one-by-one, swallowing listener. Began always claims.
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onTouchCancelled(const engine::Touch& touch);

    /// Sets off a colour bomb: picks the colour the next check pass clears.
    void doColorDelete(TileSprite* tile);
    /// Sets off a bomb on (col, row): the next check pass clears its blast.
    void doBomb(TileSprite* tile, int row, int col);
    /// Sets off a lightning on `col`: the next check pass clears the struck column(s).
    void doLightning(TileSprite* tile, int col);
    /// Is (col, row) inside the blast of a bomb centred on `centreKey` (`big`: the red bomb)?
    bool isBombed(int centreKey, int row, int col, bool big) const;

    /// How-to-play OK: back to the countdown (only while `countingDown`).
    void howtoplay_ok();
    /// The how-to-play button: shows the panel again (only while `countingDown`).
    void show_howtoplay();

    /// The tile stored under (col, row), or null. Borrowed. Inline: the group search asks for
    /// every neighbour it steps to.
    TileSprite* tileAt(int col, int row) const {
        if (col < 0 || col >= colNum || row < 0 || row >= rowNum) {
            return nullptr;
        }
        return tiles.at(board::cellKey(col, row));
    }
    /// Design position of the bottom-left corner of the cell (col, row).
    engine::Vec2 cellPosition(int col, int row) const;
    /// Where the board lies on this screen, for the board's rules.
    board::Geometry geometry() const;

    /// Drawing order of the tiles and of the ring above them.
    static constexpr int kTileZ = 10;
    static constexpr int kRingZ = 20;

    static constexpr int colNum = board::kColumns;
    static constexpr int rowNum = board::kRows;
    static constexpr int visibleRowNum = board::kVisibleRows;
    static constexpr int colorNum = board::kColours;
    static constexpr float tileW = 88.0f;
    static constexpr float tileH = 88.0f;

    bool resultPushed = false;
    float bottomMargin = 0.0f;
    float boardX = 12.0f;
    float boardY = 80.0f;
    int mode = 0;
    engine::Size visibleSize;
    BoardTiles tiles;
    int groupSize = 3;
    int touchRow = -1;
    int touchCol = -1;
    engine::Vec2 touchStart;
    int checkCount = 0;
    std::vector<int> checkList;
    bool ringHeld = false;
    bool ringMoved = false;
    engine::Touch lastTouch;
    bool busy = false;
    int totalDelNum = 0;
    int combo = 0;
    int maxCombo = 0;
    int delCount = 0;
    int score = 0;
    bool settled = true;
    int colorBombColor = 0;
    int bombKey = -1;
    int lightningCol = -1;
    bool runnerClearing = false;
    bool runnerComing = false;
    int runnerRow = 0;
    engine::Vec2 runnerHome;
    float timeLeft = 50.0f;
    float playTime = 50.0f;
    int coinStep = 200;
    bool timeUp = false;
    int lastDelKey = -1;
    bool countingDown = true;
    int countFrames = 0;
    int lastSecondsCue = 3;
    std::array<int, 3> specialOdds{300, 300, 300};
    std::array<int, 3> specialMade{0, 0, 0};
    std::array<int, 3> specialMax{1, 1, 1};
    std::vector<int> items;
    bool redBomb = false;
    bool redLightning = false;
    bool redRunner = false;
    std::string multiplierText;
    // "Score: ", "Coins(×2): ", "Max Combo: " in the language of the round, made once with the
    // labels: a scoring frame rewrites the three labels after them.
    std::string scoreCaption;
    std::string coinCaption;
    std::string maxComboCaption;

    /// The screen's own elements, read-only: a test or a bot looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the screen moves them.
    struct Widgets {
        const engine::Label* scoreLabel = nullptr;
        const engine::Label* coinLabel = nullptr;
        const engine::Label* maxComboLabel = nullptr;
        const engine::Label* timeLabel = nullptr;
        const engine::ColorLayer* timeBar = nullptr;
        const engine::ColorLayer* coinBar = nullptr;
        const engine::Label* coinStepLabel = nullptr;
        const engine::Label* comboLabel = nullptr;
        const engine::Sprite* pauseButton = nullptr;
        const engine::ColorLayer* redFlash = nullptr;
        const engine::ColorLayer* lightningFlash = nullptr;
        std::array<const engine::ColorLayer*, 3> lightningFlashes{};
        const engine::ColorLayer* rowFlash = nullptr;
        const TileSprite* runner = nullptr;
        const engine::Node* countdownBand = nullptr;
        const engine::Label* countLabel = nullptr;
        const engine::Label* startLabel = nullptr;
        const engine::Sprite* howToPlayPanel = nullptr;
        const engine::Node* howToPlayButton = nullptr;
        const engine::Node* resultButton = nullptr;
    };
    Widgets widgets() const;

private:
    // Screen elements the round changes; all are owned by the layer's subtree (borrowed here).
    engine::Label* scoreLabel = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* maxComboLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::ColorLayer* timeBar = nullptr;
    engine::ColorLayer* coinBar = nullptr;
    engine::Label* coinStepLabel = nullptr;
    engine::Label* comboLabel = nullptr;
    /// A plain picture: the layer's own touch handler acts on the pause corner.
    engine::Sprite* pauseButton = nullptr;
    engine::ColorLayer* redFlash = nullptr;
    engine::ColorLayer* lightningFlash = nullptr;
    std::array<engine::ColorLayer*, 3> lightningFlashes{};
    engine::ColorLayer* rowFlash = nullptr;
    TileSprite* runner = nullptr;
    engine::Node* countdownBand = nullptr;
    engine::Label* countLabel = nullptr;
    engine::Label* startLabel = nullptr;
    engine::Sprite* howToPlayPanel = nullptr;
    engine::Node* howToPlayButton = nullptr;
    /// The result button's holder, which rises at the end of the round.
    engine::Node* resultButton = nullptr;

    /// A tile showing the first of the frames `format` % first .. last, cycling through them for
    /// ever at 0.07 s a frame; null when one of the frames is missing.
    [[nodiscard]] static engine::Ref<TileSprite> animatedTile(const char* format, int first, int last);
    /// Runs on `tile` the four frames "tile0<colour>_0..3.png" for ever (the erasing sparkle).
    void runColourCycle(engine::Node* tile, int colour);
    void applyItems();
    bool fillBoard();
    int drawColour();
    void buildScreen();
    void buildLabels();
    void buildBars();
    void buildFlashes();
    void buildCountdown();
    void buildHowToPlay();
    void buildResultButton();
    bool buildRunner();
    void listenToTouches();

    /// The sparkle of each colour (index 1 to 7), made the first time a tile of it is erased.
    std::array<engine::Ref<engine::Animation>, 8> colourCycles_{};

    // The round, step by step (GameLayerRound.cpp).
    void countDown(float dt);
    void chargeItems();
    void runClock(float dt);
    void fadeEffects();
    bool boardPass();
    void checkPass();
    void countCombo();
    void countCoins(int before);
    void fallingPass();
    void endOfRound();
    // Moving tiles (GameLayerMoves.cpp).
    void moveTile(TileSprite* tile, int storedKey);
    void arriveFromSwap(TileSprite* tile, int storedKey);
    void arriveFromFall(TileSprite* tile, int storedKey);
    void refillColumn(int col, int targetRow);
    void cutMoveShort(TileSprite* tile, int storedKey);
    // Effects (GameLayerEffects.cpp).
    void applyEffects(TileSprite* tile, int row, int col);
    void clearByEffect(TileSprite* tile, int key);
    void startRunner();
    void runnerDescent();
    bool setOffFirstSpecial();
    // Touch (GameLayerTouch.cpp).
    void dragRing(engine::Vec2 p);
    void swipeFollowed(engine::Vec2 p);
    void pressPauseCorner();

    // Laid out from the top edge (the scores, the mode's name, the pause button), and the two
    // fills that reach from the bottom edge up to the board: what a re-layout moves or grows
    // apart from the rest, which moves with the board.
    std::vector<engine::Node*> fromTop_;
    std::array<engine::ColorLayer*, 2> underBoard_{};
};
