// The scrolling list: taps and drags, inertia and its ends, the scroll bar, rows, cards and the wheel.
#include "tests/screens/MenuFixture.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/ModalLayer.h"
#include "services/Helper.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr engine::Color3 kPressedTint{100, 100, 100};
constexpr engine::Color3 kWhite{255, 255, 255};

class ScrollLayerTest : public MenuFixture {
protected:
    // A list alone in its scene, so the selected index stays for the test to read.
    ScrollLayer* openList(int mode) {
        engine::Ref<engine::Scene> scene = ScrollLayer::sceneWithInt(mode, 0);
        EXPECT_TRUE(scene);
        runScene(scene);
        runFrames(1);
        return dynamic_cast<ScrollLayer*>(scene->children().front().get());
    }
    static engine::Vec2 centreOf(const ScrollLayer& list, int row) {
        return worldCentre(*list.widgets().rows.at(static_cast<std::size_t>(row)));
    }
    // Runs frames while inertia is on (at most `limit`), checking the ends at every frame.
    int coast(ScrollLayer& list, int limit = 2000) {
        int frames = 0;
        while (list.inertiaOn && frames < limit) {
            runFrames(1);
            ++frames;
            EXPECT_LE(list.getPositionY(), list.highestPosition) << "frame " << frames;
            EXPECT_GE(list.getPositionY(), list.restingPosition) << "frame " << frames;
        }
        return frames;
    }
};

TEST_F(ScrollLayerTest, ShortMovementIsATapAndLongerIsADragThatNeverTaps) {
    finishFirstPlays();
    const struct {
        float moveBy;
        bool taps;
    } cases[] = {{0.0f, true},   {10.0f, true},   {-19.5f, true},
                 {20.0f, false}, {-20.0f, false}, {45.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moveBy);
        ScrollLayer* list = openList(0);
        const engine::Vec2 at = centreOf(*list, 2);
        press(0, at);
        EXPECT_EQ(list->widgets().rows[2]->getColor(), kPressedTint)
            << "the pressed row is highlighted at once";
        move(0, at + engine::Vec2{0.0f, c.moveBy});
        EXPECT_EQ(list->widgets().rows[2]->getColor(), c.taps ? kPressedTint : kWhite);
        release(0, at + engine::Vec2{0.0f, c.moveBy});
        EXPECT_EQ(list->widgets().rows[2]->getColor(), kWhite);
        EXPECT_EQ(list->getSelectedIndex(), c.taps ? 4 : -1);
    }
}

TEST_F(ScrollLayerTest, PlayRowsFollowTheKnownNewAppAndTheUnclaimedRewards) {
    finishFirstPlays();
    const struct {
        const char* newApp;
        bool storeNotice;
        std::vector<int> tags;
        float contentHeight;
    } cases[] = {{"-", false, {1, 2, 4}, 470.0f}, {"com.example.fresh", true, {1, 2, 4, 6}, 610.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newApp);
        Helper::saveNewAppId(c.newApp);
        Helper::setCheckNewAppAtStore(c.storeNotice);
        ScrollLayer* list = openList(0);
        std::vector<int> tags;
        for (const engine::Sprite* row : list->widgets().rows) {
            tags.push_back(row->getTag());
        }
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(list->contentHeight, c.contentHeight);
        // 470 or 610 points fit between header and footer on this screen: nothing to scroll.
        EXPECT_FALSE(list->scrollable);
        EXPECT_EQ(list->getScrollRatio(), 0.0f);
        EXPECT_NE(findLabel(*list->widgets().rows[2], "18"), nullptr)
            << "the catalogue's size on a fresh install";
        if (c.storeNotice) {
            EXPECT_NE(findLabel(*list->widgets().rows[3], "1"), nullptr);
        }
    }
    Helper::setPlayed("bubble");
    Helper::setPlayed("not_in_the_catalogue");
    ScrollLayer* list = openList(0);
    EXPECT_NE(findLabel(*list->widgets().rows[2], "17"), nullptr);
}

TEST_F(ScrollLayerTest, QuickFlickSetsItsSpeedAndInertiaSlowsItByFivePercentAFrame) {
    ScrollLayer* list = openList(4);
    ASSERT_TRUE(list->scrollable);
    // Six frames from touch to release: 20 points to start the drag, then 150 more.
    press(0, {300.0f, 400.0f});
    for (float y : {420.0f, 450.0f, 480.0f, 510.0f, 570.0f}) {
        move(0, {300.0f, y});
    }
    const float before = list->getPositionY();
    release(0, {300.0f, 570.0f});
    EXPECT_TRUE(list->inertiaOn);
    // The release frame already took the first inertia step.
    EXPECT_NEAR(list->velocity, 22.5f * 0.95f, 1e-3f);
    EXPECT_NEAR(list->getPositionY() - before, 21.375f, 1e-3f);
    const float second = list->getPositionY();
    runFrames(1);
    EXPECT_NEAR(list->getPositionY() - second, 21.375f * 0.95f, 1e-3f);
}

TEST_F(ScrollLayerTest, InertiaEndsAtOrInsideTheEndsAndNeverPastThem) {
    const struct {
        const char* name;
        bool fromTop; // start at the highest position (bottom rows shown) instead of at rest
        float from;
        float to;
    } cases[] = {{"hard flick up from rest", false, 300.0f, 900.0f},
                 {"hard flick down at rest", false, 900.0f, 300.0f},
                 {"hard flick up at the highest position", true, 300.0f, 900.0f},
                 {"hard flick down from the highest position", true, 900.0f, 300.0f},
                 {"gentle flick up", false, 400.0f, 480.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollLayer* list = openList(4);
        if (c.fromTop) {
            list->setSelfPosition({0.0f, list->highestPosition});
        }
        swipe({300.0f, c.from}, {300.0f, c.to}, 4);
        EXPECT_LT(coast(*list), 2000) << "inertia stops by itself";
        EXPECT_FALSE(list->inertiaOn);
        EXPECT_LE(list->getPositionY(), list->highestPosition);
        EXPECT_GE(list->getPositionY(), list->restingPosition);
    }
}

TEST_F(ScrollLayerTest, ASlowDragCoastsOnlyWhenItsLastStepWentDown) {
    const struct {
        float lastStep; // the release point relative to the last move
        bool coasts;
    } cases[] = {{-30.0f, true}, {30.0f, false}, {-2.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastStep);
        ScrollLayer* list = openList(4);
        list->setSelfPosition({0.0f, list->highestPosition});
        press(0, {300.0f, 600.0f});
        move(0, {300.0f, 560.0f});
        runFrames(20);
        move(0, {300.0f, 500.0f});
        const float y = list->getPositionY();
        release(0, {300.0f, 500.0f + c.lastStep});
        if (c.coasts) {
            EXPECT_LT(list->velocity, 0.0f);
            EXPECT_LT(list->getPositionY(), y);
        } else {
            EXPECT_EQ(list->getPositionY(), y);
            EXPECT_FALSE(list->inertiaOn);
        }
    }
}

TEST_F(ScrollLayerTest, ATouchOnAFastListOnlyStopsItAndOnASlowOneChooses) {
    ScrollLayer* list = openList(4);
    swipe({300.0f, 300.0f}, {300.0f, 700.0f}, 3);
    ASSERT_TRUE(list->inertiaOn);
    ASSERT_GE(std::fabs(list->velocity), 2.0f);
    tap(centreOf(*list, 4));
    EXPECT_FALSE(list->inertiaOn);
    EXPECT_EQ(list->getSelectedIndex(), -1);

    swipe({300.0f, 300.0f}, {300.0f, 700.0f}, 3);
    while (list->inertiaOn && std::fabs(list->velocity) >= 2.0f) {
        runFrames(1);
    }
    ASSERT_TRUE(list->inertiaOn);
    // A row in the middle of the screen, whichever one it is now.
    int row = -1;
    for (std::size_t i = 0; i < list->widgets().rows.size(); ++i) {
        const engine::Vec2 c = centreOf(*list, static_cast<int>(i));
        if (c.y > 350.0f && c.y < 800.0f) {
            row = static_cast<int>(i);
            break;
        }
    }
    ASSERT_GE(row, 0);
    tap(centreOf(*list, row));
    EXPECT_EQ(list->getSelectedIndex(), row);
}

TEST_F(ScrollLayerTest, TheScrollBarZoneMovesTheListToMatchTheKnob) {
    ScrollLayer* list = openList(4);
    const float footer = list->footerHeight;
    const float top = list->visibleSize.height - list->headerHeight;
    const float knob = Helper::getScrollKnobH();
    const float span = Helper::getScrollbarUpSpan();
    const struct {
        float y;
        float ratio;
    } cases[] = {{top - 1.0f, 1.0f},
                 {footer + 1.0f, 0.0f},
                 {(footer + span + knob / 2.0f + top - span - knob / 2.0f) / 2.0f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        press(0, {list->visibleSize.width - 10.0f, c.y});
        EXPECT_TRUE(list->draggingScrollBar);
        EXPECT_NEAR(list->getScrollRatio(), c.ratio, 1e-4f);
        EXPECT_NEAR(list->getPositionY(),
                    list->highestPosition + c.ratio * (list->restingPosition - list->highestPosition), 0.01f);
        release(0, {list->visibleSize.width - 10.0f, c.y});
        EXPECT_FALSE(list->draggingScrollBar);
        EXPECT_EQ(list->getSelectedIndex(), -1);
    }
}

TEST_F(ScrollLayerTest, TouchesOutsideTheBandBetweenFooterAndHeaderChooseNothing) {
    ScrollLayer* list = openList(4);
    // Bring a card under the header: the content's top moves up by 200 points.
    list->setSelfPosition({0.0f, list->restingPosition + 200.0f});
    const float headerBottom = list->visibleSize.height - list->headerHeight;
    const engine::Vec2 card = centreOf(*list, 0);
    ASSERT_GT(card.y + 145.0f, headerBottom + 20.0f) << "the card reaches under the header";
    tap({card.x, headerBottom + 10.0f});
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->widgets().rows[0]->getColor(), kWhite);
    tap({card.x, headerBottom - 10.0f});
    EXPECT_EQ(list->getSelectedIndex(), 0);
}

TEST_F(ScrollLayerTest, ThePointingArrowSwingsFiftyPointsRightAndBackEveryFiftyFrames) {
    const struct {
        bool puzzlePlayed;
        int row; // the row whose height the arrow points at; -1 none
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        if (c.puzzlePlayed) {
            Helper::finishFirstPlay(0);
        }
        ScrollLayer* list = openList(0);
        engine::Node* arrow = list->getChildByTag(ScrollLayer::kArrowTag);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getPositionY(),
                  list->widgets().rows[static_cast<std::size_t>(c.row)]->getPositionY());
        // It starts at the left edge; one frame has run.
        EXPECT_EQ(arrow->getPositionX(), 2.0f);
        runFrames(24);
        EXPECT_EQ(arrow->getPositionX(), 50.0f);
        runFrames(25);
        EXPECT_EQ(arrow->getPositionX(), 0.0f);
        runFrames(1);
        EXPECT_EQ(arrow->getPositionX(), 2.0f);
    }
    finishFirstPlays();
    ScrollLayer* list = openList(0);
    EXPECT_EQ(list->getChildByTag(ScrollLayer::kArrowTag), nullptr);
}

TEST_F(ScrollLayerTest, CardsGoTwoToARowInCatalogueOrderWithTheirNamesInsideTheFrame) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        const std::vector<std::vector<std::string>> catalogue = Helper::getIconInfos();
        ScrollLayer* list = openList(4);
        ASSERT_EQ(list->widgets().rows.size(), catalogue.size());
        for (std::size_t i = 0; i < list->widgets().rows.size(); ++i) {
            SCOPED_TRACE(i);
            const engine::Sprite* card = list->widgets().rows[i];
            EXPECT_EQ(card->getTag(), static_cast<int>(i));
            EXPECT_EQ(card->getPositionX(), (i % 2 == 0 ? 0.25f : 0.75f) * 590.0f);
            if (i >= 2) {
                EXPECT_EQ(card->getPositionY(), list->widgets().rows[i - 2]->getPositionY() - 304.0f);
            }
            const engine::Label* name = findLabel(*card, catalogue[i][1]);
            ASSERT_NE(name, nullptr);
            const engine::Rect box = name->getBoundingBox();
            EXPECT_GE(box.origin.x, 10.0f);
            EXPECT_LE(box.origin.x + box.size.width, card->getContentSize().width - 10.0f);
        }
    }
}

TEST_F(ScrollLayerTest, TheMouseWheelScrollsTheListWithinItsEnds) {
    MenuLayer* menu = openMenu(4);
    ScrollLayer* list = menu->scrollLayer;
    const auto turn = [this](engine::Vec2 at, float notches) {
        engine::Director::instance().events().scroll(engine::View::shared().designToPixel(at), notches);
        runFrames(1);
    };
    const float rest = list->restingPosition;
    const struct {
        engine::Vec2 at;
        float notches;
        float y; // the list's position afterwards, from rest
    } cases[] = {{{300.0f, 600.0f}, -1.0f, 70.0f},
                 {{300.0f, 600.0f}, -0.5f, 105.0f},
                 {{300.0f, 600.0f}, 2.0f, 0.0f},
                 {{300.0f, 600.0f}, 1.0f, 0.0f},
                 {{300.0f, 1100.0f}, -1.0f, 0.0f},
                 {{300.0f, 100.0f}, -1.0f, 0.0f},
                 {{300.0f, 600.0f}, -1000.0f, list->highestPosition - rest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.y << " " << c.notches);
        turn(c.at, c.notches);
        EXPECT_FLOAT_EQ(list->getPositionY() - rest, c.y);
    }
    EXPECT_FLOAT_EQ(list->getScrollRatio(), 0.0f);
    turn({300.0f, 600.0f}, 1.0f);
    EXPECT_GT(list->getScrollRatio(), 0.0f);

    // Under a dialog the wheel waits.
    const float y = list->getPositionY();
    ASSERT_TRUE(menu->modalOwner.open(ModalLayer::create(1, "", "", {"OK"})));
    turn({300.0f, 600.0f}, 1.0f);
    EXPECT_EQ(list->getPositionY(), y);
}

} // namespace
