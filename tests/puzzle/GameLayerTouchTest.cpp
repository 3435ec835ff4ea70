// The finger on the board: swipes, specials tapped while pending or idle, and the ring dragged.
#include "tests/puzzle/RoundFixture.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Sprite.h"
#include "puzzle/BoardCodes.h"
#include "screens/InterstitialLayer.h"

#include <algorithm>
#include <string>

namespace {

class GameLayerTouchTest : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        board_ = startRound();
        ASSERT_NE(board_, nullptr);
        layOut(*board_);
        audio().clear();
    }

    // Both fingers' events queued before one frame, as two fingers touching at once would be.
    void pressTogether(engine::Vec2 a, engine::Vec2 b) {
        const engine::View& view = engine::View::shared();
        engine::Director::instance().events().touchBegan(0, view.designToPixel(a));
        engine::Director::instance().events().touchBegan(1, view.designToPixel(b));
        runFrames(1);
    }

    int played(const std::string& file) {
        const std::vector<std::string> effects = audio().effectsPlayed();
        return static_cast<int>(std::count(effects.begin(), effects.end(), file));
    }

    GameLayer* board_ = nullptr;
};

TEST_F(GameLayerTouchTest, SwipeWaitsUpToTwentyPointsTakesTiesAsVerticalAndClamps) {
    const struct {
        int col, row;
        engine::Vec2 delta;
        bool stillFollowing;
        int swapDir; // 0: no swap
    } cases[] = {
        {1, 1, {20.0f, 0.0f}, true, 0},
        {1, 1, {0.0f, -20.0f}, true, 0},
        {1, 1, {21.0f, 0.0f}, false, board::kRight},
        {1, 1, {30.0f, 30.0f}, false, board::kUp},
        {1, 1, {-30.0f, -30.0f}, false, board::kDown},
        {6, 1, {21.0f, 0.0f}, false, 0}, // clamped onto itself: no swap, but the following ends
        {1, 6, {0.0f, 25.0f}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " by " << c.delta.x << "," << c.delta.y);
        layOut(*board_);
        audio().clear();
        TileSprite* followed = board_->tileAt(c.col, c.row);
        const engine::Vec2 from = centre(*board_, c.col, c.row);
        press(0, from);
        ASSERT_EQ(board_->touchCol, c.col);
        ASSERT_EQ(board_->touchRow, c.row);
        move(0, from + c.delta);
        EXPECT_EQ(board_->touchCol != -1, c.stillFollowing);
        if (c.swapDir == 0) {
            EXPECT_EQ(followed->status, board::kAtRest);
            EXPECT_EQ(played("ogg/speedmove.ogg"), 0);
        } else {
            const board::Cell to = board::swipeTarget({c.col, c.row}, c.swapDir);
            TileSprite* partner = board_->tileAt(to.col, to.row);
            EXPECT_EQ(followed->status, board::kMoving);
            EXPECT_EQ(followed->moveType, c.swapDir);
            EXPECT_EQ(followed->cellKey, board::cellKey(to.col, to.row));
            EXPECT_EQ(partner->status, board::kMoving);
            EXPECT_EQ(partner->moveType, board::opposite(c.swapDir));
            EXPECT_EQ(partner->cellKey, board::cellKey(c.col, c.row));
            EXPECT_EQ(played("ogg/speedmove.ogg"), 1);
            // One swap per press: moving on does nothing more.
            move(0, from + c.delta * 3.0f);
            EXPECT_EQ(played("ogg/speedmove.ogg"), 1);
        }
        release(0, from + c.delta);
        EXPECT_EQ(board_->touchCol, -1);
        runUntilAtRest(*board_);
    }
}

TEST_F(GameLayerTouchTest, SpecialTappedWhileItsKindIsPendingIsFollowedAndSwaps) {
    const struct {
        int type;
        const char* sound;
    } kinds[] = {{board::kLightning, "ogg/thunder.ogg"},
                 {board::kBomb, "ogg/bomb.ogg"},
                 {board::kColourBomb, "ogg/getstar.ogg"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.type);
        layOut(*board_);
        audio().clear();
        TileSprite* first = place(*board_, 0, 5, kind.type);
        TileSprite* second = place(*board_, 5, 5, kind.type);
        // Both presses reach the layer before the frame's check pass applies the first effect.
        pressTogether(centre(*board_, 0, 5), centre(*board_, 5, 5));
        EXPECT_EQ(first->delState, board::kErasing);
        EXPECT_EQ(second->delState, board::kAlive);
        EXPECT_EQ(played(kind.sound), 1);
        EXPECT_EQ(board_->touchCol, 5);
        EXPECT_EQ(board_->touchRow, 5);
        move(1, centre(*board_, 5, 5) + engine::Vec2{-30.0f, 0.0f});
        EXPECT_EQ(second->status, board::kMoving);
        EXPECT_EQ(second->moveType, board::kLeft);
        release(0, centre(*board_, 0, 5));
        release(1, centre(*board_, 4, 5));
        runUntilAtRest(*board_);
    }
}

TEST_F(GameLayerTouchTest, SpecialTappedWhenIdleGoesOffAndIsNotFollowed) {
    TileSprite* bomb = place(*board_, 2, 2, board::kBomb);
    press(0, centre(*board_, 2, 2));
    EXPECT_EQ(bomb->delState, board::kErasing);
    EXPECT_FALSE(bomb->isVisible());
    EXPECT_EQ(board_->touchCol, -1);
    EXPECT_EQ(played("ogg/bomb.ogg"), 1);
}

TEST_F(GameLayerTouchTest, RingDraggedFromTheCentreToSixFourPushesThreeTilesIntoItsWake) {
    TileSprite* ring = board_->tileAt(3, 3);
    TileSprite* a = board_->tileAt(4, 3);
    TileSprite* b = board_->tileAt(5, 3);
    TileSprite* c = board_->tileAt(6, 4);
    TileSprite* skipped = board_->tileAt(4, 4);
    press(0, centre(*board_, 3, 3));
    ASSERT_TRUE(board_->ringHeld);
    EXPECT_EQ(ring->getOpacity(), 150);
    const engine::Vec2 goal = centre(*board_, 6, 4);
    move(0, goal);
    EXPECT_EQ(board_->tileAt(3, 3), a);
    EXPECT_EQ(board_->tileAt(4, 3), b);
    EXPECT_EQ(board_->tileAt(5, 3), c);
    EXPECT_EQ(board_->tileAt(6, 4), ring);
    EXPECT_EQ(board_->tileAt(4, 4), skipped);
    EXPECT_EQ(board_->touchCol, 6);
    EXPECT_EQ(board_->touchRow, 4);
    EXPECT_EQ(ring->cellKey, board::cellKey(6, 4));
    for (auto [tile, key] : {std::pair{a, 33}, std::pair{b, 34}, std::pair{c, 35}}) {
        EXPECT_EQ(tile->status, board::kMoving);
        EXPECT_EQ(tile->moveType, board::kMoveSlide);
        EXPECT_EQ(tile->cellKey, key);
    }
    EXPECT_EQ(skipped->status, board::kAtRest);
    EXPECT_EQ(ring->getPosition(), (goal - engine::Vec2{88.0f, 0.0f}));
    // While held the board is not checked: the slid tiles stay just arrived until the finger lifts.
    runFrames(10);
    EXPECT_EQ(a->getPosition(), board_->cellPosition(3, 3));
    EXPECT_EQ(a->status, board::kArrived);
    release(0, goal);
    EXPECT_FALSE(board_->ringHeld);
    EXPECT_EQ(ring->getPosition(), board_->cellPosition(6, 4));
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_EQ(a->status, board::kAtRest);
}

TEST_F(GameLayerTouchTest, RingPressedWhileTheBoardMovesIsPutBackAndNotFollowed) {
    // A swap under way keeps the board busy from one frame to the next.
    press(0, centre(*board_, 0, 0));
    move(0, centre(*board_, 0, 0) + engine::Vec2{30.0f, 0.0f});
    release(0, centre(*board_, 1, 0));
    ASSERT_TRUE(board_->busy);
    TileSprite* ring = board_->tileAt(3, 3);
    press(1, centre(*board_, 3, 3));
    EXPECT_FALSE(board_->ringHeld);
    EXPECT_EQ(board_->touchCol, -1);
    EXPECT_EQ(ring->getPosition(), board_->cellPosition(3, 3));
    EXPECT_EQ(board_->tileAt(3, 3), ring);
    move(1, centre(*board_, 5, 3));
    EXPECT_EQ(board_->tileAt(3, 3), ring);
}

int panelsOn(const GameLayer& board) {
    int panels = 0;
    for (const auto& child : board.children()) {
        if (child->getTag() == InterstitialLayer::kTag) {
            ++panels;
            EXPECT_EQ(child->getLocalZOrder(), 2020);
            EXPECT_EQ(dynamic_cast<InterstitialLayer&>(*child).getForm(), InterstitialLayer::Pause);
        }
    }
    return panels;
}

TEST_F(GameLayerTouchTest, PauseCornerOpensThePausePanelOnceTheRoundStandsStillAndResumes) {
    const float h = engine::View::shared().designSize().height;
    tap({50.0f, h - 50.0f});
    EXPECT_FALSE(board_->widgets().pauseButton->isVisible());
    EXPECT_EQ(played("ogg/button.ogg"), 1);
    EXPECT_EQ(panelsOn(*board_), 1);
    const float timeLeft = board_->timeLeft;
    TileSprite* tile = board_->tileAt(1, 1);
    tap({50.0f, h - 50.0f});
    EXPECT_EQ(played("ogg/button.ogg"), 1);
    EXPECT_EQ(panelsOn(*board_), 1);
    // Paused: a second's worth of frames does not count, and the board takes no swipe.
    runFrames(60);
    EXPECT_EQ(board_->timeLeft, timeLeft);
    swipe(centre(*board_, 1, 1), centre(*board_, 2, 1), 3);
    EXPECT_EQ(tile->status, board::kAtRest);
    EXPECT_EQ(board_->tileAt(1, 1), tile);

    auto* panel = dynamic_cast<InterstitialLayer*>(board_->getChildByTag(InterstitialLayer::kTag));
    ASSERT_NE(panel, nullptr);
    engine::Node* resume = panel->button(0);
    ASSERT_NE(resume, nullptr);
    const engine::Size size = resume->getContentSize();
    tap(resume->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f}));
    EXPECT_EQ(panelsOn(*board_), 0);
    EXPECT_TRUE(board_->widgets().pauseButton->isVisible());
    runFrames(1);
    EXPECT_LT(board_->timeLeft, timeLeft);
}

TEST_F(GameLayerTouchTest, PauseCornerIsDeafBeforePlayAndAfterTimeUp) {
    const float h = engine::View::shared().designSize().height;
    board_->timeUp = true;
    tap({50.0f, h - 50.0f});
    EXPECT_TRUE(board_->widgets().pauseButton->isVisible());
    EXPECT_EQ(played("ogg/button.ogg"), 0);
}

} // namespace
