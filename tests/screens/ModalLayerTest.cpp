// The dialog: the panel, buttons and wrapped message, growing and shrinking, touches held off.
#include "screens/ModalLayer.h"
#include "screens/ModalOwner.h"
#include "tests/screens/ScreenFixture.h"

#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A screen that owns dialogs, with a button of its own and a touch listener of its own beneath
// them, so a test can see what reaches the screen.
class OwnerLayer : public engine::Layer {
public:
    OwnerLayer() : modals(*this) {
        modals.setChoiceHandler([this](int kind, int button) { choices.emplace_back(kind, button); });
        engine::Ref<engine::ImageButton> button = engine::ImageButton::create(
            "modal_button.png", {}, [this](engine::ImageButton*) { ++ownButton; });
        button->setPosition(kOwnButtonAt);
        engine::Ref<engine::Menu> menu = engine::Menu::create();
        menu->addChild(button);
        addChild(menu, 5);
        auto listener = engine::TouchListener::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](const engine::Touch&) {
            ++ownTouches;
            return true;
        };
        engine::Director::instance().events().addListener(listener, this);
    }

    static constexpr engine::Vec2 kOwnButtonAt{100.0f, 100.0f};
    ModalOwner modals;
    std::vector<std::pair<int, int>> choices;
    int ownButton = 0;
    int ownTouches = 0;
};

class ModalLayerTest : public ScreenFixture {
protected:
    OwnerLayer* showOwner() {
        engine::Ref<OwnerLayer> layer = engine::makeRef<OwnerLayer>();
        OwnerLayer* raw = layer.get();
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        scene->addChild(layer);
        runScene(scene);
        return raw;
    }

    static engine::Ref<ModalLayer> dialog(std::vector<std::string> labels, int kind = 7) {
        return ModalLayer::create(kind, "Title", "A message that is long enough to wrap onto a second line.",
                                  std::move(labels));
    }

    int buttonSounds() {
        std::vector<std::string> played = audio().effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), "ogg/button.ogg"));
    }
};

struct ButtonRow {
    std::vector<std::string> labels;
    std::vector<float> xs;
};

TEST_F(ModalLayerTest, ButtonsShareThePanelWidthWithTheirLabelsOnThem) {
    const ButtonRow rows[] = {
        {{"OK"}, {256.0f}},
        {{"Yes", "No"}, {128.0f, 384.0f}},
        {{"A", "B", "C"}, {85.3333f, 256.0f, 426.6667f}},
    };
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.labels.size());
        engine::Ref<ModalLayer> modal = dialog(row.labels);
        ASSERT_TRUE(modal);
        EXPECT_EQ(modal->getSelected(), -1);
        EXPECT_FALSE(modal->isButtonsLive());
        for (std::size_t i = 0; i < row.xs.size(); ++i) {
            engine::ImageButton* button = modal->button(static_cast<int>(i));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getTag(), static_cast<int>(i));
            EXPECT_NEAR(button->getPositionX(), row.xs[i], 1e-3);
            EXPECT_FLOAT_EQ(button->getPositionY(), 50.0f);
            const engine::Label* label = findLabel(*modal->getPanel(), row.labels[i]);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getPosition(), button->getPosition());
            EXPECT_FLOAT_EQ(label->getSystemFontSize(), 24.0f);
        }
        EXPECT_EQ(modal->button(static_cast<int>(row.xs.size())), nullptr);
    }
}

TEST_F(ModalLayerTest, DimsTheWholeScreenAndCentresThePanelWithTitleAndWrappedMessage) {
    setScreen({640.0f, 960.0f}, {640.0f, 960.0f});
    engine::Ref<ModalLayer> modal = dialog({"OK"});
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->getDimLayer()->getColor4(), (engine::Color4{0, 0, 0, 150}));
    EXPECT_EQ(modal->getDimLayer()->getContentSize(), (engine::Size{640.0f, 960.0f}));
    EXPECT_EQ(modal->getPanel()->getPosition(), (engine::Vec2{320.0f, 480.0f}));
    EXPECT_EQ(modal->getPanel()->getContentSize(), (engine::Size{512.0f, 420.0f}));

    const engine::Label* title = findLabel(*modal->getPanel(), "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), (engine::Vec2{256.0f, 376.0f}));
    const engine::Label* message =
        findLabel(*modal->getPanel(), "A message that is long enough to wrap onto a second line.");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getPosition(), (engine::Vec2{256.0f, 210.0f}));
    EXPECT_EQ(message->getContentSize(), (engine::Size{472.0f, 230.0f}));
    EXPECT_GE(message->lines().size(), 2u);
}

TEST_F(ModalLayerTest, GrowsInTenFramesRecordsOnlyLivePressesAndShrinksInTen) {
    OwnerLayer* owner = showOwner();
    ASSERT_TRUE(owner->modals.open(dialog({"Left", "Right"}, 42)));
    ModalLayer* modal = owner->modals.modal();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->parent(), owner);
    EXPECT_EQ(modal->getLocalZOrder(), 1000);
    EXPECT_FLOAT_EQ(modal->getPanel()->getScale(), 0.0f);

    // A press while the panel grows is swallowed and records nothing.
    runFrames(7);
    tap(worldCentre(*modal->button(1)));
    EXPECT_FALSE(modal->isButtonsLive());
    EXPECT_EQ(modal->getSelected(), -1);
    EXPECT_LT(modal->getPanel()->getScale(), 1.0f);
    runFrames(1);
    EXPECT_TRUE(modal->isButtonsLive());
    EXPECT_FLOAT_EQ(modal->getPanel()->getScale(), 1.0f);
    EXPECT_TRUE(owner->choices.empty());

    // A live press is handled within the frame it lands in: choice handed over, selection reset,
    // the button sound, buttons dead; the shrink starts with the next frame.
    const int soundsBefore = buttonSounds();
    tap(worldCentre(*modal->button(1)));
    ASSERT_EQ(owner->choices, (std::vector<std::pair<int, int>>{{42, 1}}));
    EXPECT_EQ(modal->getSelected(), -1);
    EXPECT_EQ(buttonSounds(), soundsBefore + 1);
    EXPECT_FALSE(modal->isButtonsLive());

    int frames = 0;
    while (owner->modals.isOpen() && frames < 30) {
        runFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(owner->getChildrenCount(), 1u) << "only the owner's own menu is left";
    EXPECT_EQ(owner->choices.size(), 1u);
}

TEST_F(ModalLayerTest, NoTouchReachesTheScreenBeneathWhileTheDialogStands) {
    OwnerLayer* owner = showOwner();
    ASSERT_TRUE(owner->modals.open(dialog({"OK"})));
    // During the grow, then while live: on the owner's own button (outside the panel), on the
    // panel away from the buttons, and at the far corner of the screen.
    for (int round = 0; round < 2; ++round) {
        for (engine::Vec2 at :
             {OwnerLayer::kOwnButtonAt, engine::Vec2{320.0f, 700.0f}, engine::Vec2{630.0f, 10.0f}}) {
            tap(at);
        }
        runFrames(10);
    }
    EXPECT_EQ(owner->ownButton, 0);
    EXPECT_EQ(owner->ownTouches, 0);
    EXPECT_TRUE(owner->choices.empty());

    // Once it has gone the same taps reach the screen again.
    owner->modals.dismissNow();
    EXPECT_FALSE(owner->modals.isOpen());
    tap(OwnerLayer::kOwnButtonAt);
    tap({320.0f, 700.0f});
    EXPECT_EQ(owner->ownButton, 1);
    EXPECT_EQ(owner->ownTouches, 1);
}

TEST_F(ModalLayerTest, TheOwnerOpensOneDialogAtATimeAndIdlesWithoutOne) {
    OwnerLayer* owner = showOwner();
    // With no dialog every step is a no-op.
    owner->modals.modal_appear(0.0f);
    owner->modals.checkModal(0.0f);
    owner->modals.deleteModal();
    owner->modals.modal_disappear(0.0f);
    owner->modals.dismissNow();
    runFrames(3);
    EXPECT_EQ(owner->getChildrenCount(), 1u);
    EXPECT_FALSE(owner->modals.open(nullptr));

    ASSERT_TRUE(owner->modals.open(dialog({"OK"}, 1)));
    EXPECT_FALSE(owner->modals.open(dialog({"OK"}, 2)));
    EXPECT_EQ(owner->modals.modal()->getKind(), 1);
    EXPECT_EQ(owner->getChildrenCount(), 2u);

    // A choice without a handler just closes the dialog.
    owner->modals.setChoiceHandler({});
    runFrames(10);
    owner->modals.modal()->button_pushed(owner->modals.modal()->button(0));
    runFrames(11);
    EXPECT_FALSE(owner->modals.isOpen());
    EXPECT_EQ(owner->getChildrenCount(), 1u);
}

TEST_F(ModalLayerTest, AnOwnerThatPollsItselfGetsNoScheduledCheck) {
    OwnerLayer* owner = showOwner();
    ModalOwner selfPolled(*owner, ModalOwner::Polling::ByOwner);
    int handled = 0;
    selfPolled.setChoiceHandler([&handled](int, int) { ++handled; });
    ASSERT_TRUE(selfPolled.open(dialog({"OK"})));
    runFrames(10);
    ASSERT_TRUE(selfPolled.modal()->isButtonsLive());
    EXPECT_FALSE(owner->isScheduled("checkModal"));
    tap(worldCentre(*selfPolled.modal()->button(0)));
    runFrames(2);
    EXPECT_EQ(selfPolled.modal()->getSelected(), 0) << "left for the owner's own update to read";
    EXPECT_EQ(handled, 0);
    selfPolled.checkModal(0.0f);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(selfPolled.modal()->getSelected(), -1);
    selfPolled.dismissNow();
}

} // namespace
