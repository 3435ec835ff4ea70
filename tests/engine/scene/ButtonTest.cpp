// Image buttons and menus: looks, hit tests, the callback on release and swallowed touches.
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

// A 100 x 40 button at (200, 300) (spanning 150..250 x 280..320) in a menu on a layer of the
// running scene.
class ButtonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        files.emplace();
        files->writePng("button.png", 100, 40, [](int, int) { return Color4{255, 255, 255, 255}; });
        files->writePng("button_down.png", 100, 40, [](int, int) { return Color4{9, 9, 9, 255}; });
        Scene* scene = runEmptyScene();
        Ref<Layer> l = Layer::create();
        layer = l.get();
        scene->addChild(l);
        Ref<ImageButton> b = ImageButton::create(
            "button.png", "", [this](ImageButton* pressed) { presses.push_back(pressed); });
        ASSERT_NE(b, nullptr);
        button = b.get();
        button->setPosition(200.0f, 300.0f);
        Ref<Menu> m = Menu::create({b});
        menu = m.get();
        layer->addChild(m);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        files.reset();
    }
    // The vertex colour the button draws with now.
    Color4 drawnTint() const {
        DrawList list;
        button->visit(list, Affine::identity(), 1.0f);
        return list.vertices().empty() ? Color4{0, 0, 0, 0} : list.vertices()[0].color;
    }

    // A listener on `node` that claims every touch it hears, counted in `behind`.
    void listenBehind(Node* node) {
        Ref<TouchListener> listener = TouchListener::create();
        listener->onTouchBegan = [this](const Touch&) {
            ++behind;
            return true;
        };
        Director::instance().events().addListener(listener, node);
    }

    std::optional<test::TempResources> files;
    int behind = 0;
    Layer* layer = nullptr;
    Menu* menu = nullptr;
    ImageButton* button = nullptr;
    std::vector<ImageButton*> presses;
};

TEST_F(ButtonTest, LooksAreTheSamePictureTintedForPressedAndDisabled) {
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    EXPECT_EQ(menu->getPosition(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(button->currentLook(), ImageButton::Look::Normal);
    EXPECT_EQ(drawnTint(), Color4(255, 255, 255, 255));
    button->setPressed(true);
    EXPECT_EQ(drawnTint(), Color4(100, 100, 100, 255));
    button->setEnabled(false);
    EXPECT_EQ(button->currentLook(), ImageButton::Look::Disabled);
    EXPECT_EQ(drawnTint(), Color4(150, 150, 150, 255));

    // A separate pressed picture is shown as it is.
    Ref<ImageButton> two = ImageButton::create("button.png", "button_down.png");
    two->setPressed(true);
    EXPECT_EQ(static_cast<Sprite*>(two->currentLookNode())->getColor(), Color3(255, 255, 255));
    EXPECT_EQ(static_cast<Sprite*>(two->currentLookNode())->getTexture()->pixelAt(0, 0),
              Color4(9, 9, 9, 255));

    EXPECT_EQ(ImageButton::create("absent.png"), nullptr);
}

TEST_F(ButtonTest, HitTestCoversTheButtonEdgesIncludedInWorldSpace) {
    struct Case {
        Vec2 point;
        bool hit;
    };
    for (Case c : {Case{{200, 300}, true}, Case{{150, 280}, true}, Case{{250, 320}, true},
                   Case{{149, 300}, false}, Case{{200, 321}, false}, Case{{251, 279}, false}}) {
        EXPECT_EQ(button->hitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    }
    // Moving and scaling the parent moves the button's area with it.
    layer->setPosition(10.0f, 0.0f);
    layer->setScale(2.0f);
    EXPECT_TRUE(button->hitTest({10.0f + 2.0f * 155.0f, 2.0f * 285.0f}));
    EXPECT_FALSE(button->hitTest({155.0f, 285.0f}));
}

TEST_F(ButtonTest, ReleaseOverTheButtonRunsTheCallbackOnce) {
    press(0, {200.0f, 300.0f});
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(presses.empty());
    release(0, {210.0f, 305.0f});
    EXPECT_FALSE(button->isPressed());
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], button);
}

TEST_F(ButtonTest, PressedLookFollowsTheTouchAndReleaseElsewhereDoesNothing) {
    press(0, {200.0f, 300.0f});
    move(0, {400.0f, 600.0f});
    EXPECT_FALSE(button->isPressed());
    move(0, {240.0f, 310.0f});
    EXPECT_TRUE(button->isPressed());
    move(0, {400.0f, 600.0f});
    release(0, {400.0f, 600.0f});
    EXPECT_TRUE(presses.empty());

    press(0, {200.0f, 300.0f});
    cancel(0, {200.0f, 300.0f});
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(presses.empty());
}

TEST_F(ButtonTest, MenuClaimsAndSwallowsOnlyTouchesOnAUsableButton) {
    listenBehind(layer);

    tap({200.0f, 300.0f}); // on the button: swallowed by the menu
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_EQ(behind, 0);
    tap({50.0f, 50.0f}); // beside it: falls through
    EXPECT_EQ(behind, 1);

    button->setEnabled(false);
    tap({200.0f, 300.0f});
    button->setEnabled(true);
    button->setVisible(false);
    tap({200.0f, 300.0f});
    button->setVisible(true);
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_EQ(behind, 3);
}

TEST_F(ButtonTest, MenuUnderAHiddenParentIgnoresTouches) {
    // The listener sits on the scene, behind the hidden layer that holds the menu.
    listenBehind(Director::instance().runningScene());
    layer->setVisible(false);
    tap({200.0f, 300.0f});
    EXPECT_TRUE(presses.empty());
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(behind, 1);

    layer->setVisible(true);
    tap({200.0f, 300.0f});
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_EQ(behind, 1);
}

TEST_F(ButtonTest, MenuDisabledWhileATouchIsHeldPressesAndRunsNothing) {
    press(0, {200.0f, 300.0f});
    menu->setEnabled(false);
    EXPECT_FALSE(button->isPressed());
    move(0, {205.0f, 302.0f});
    EXPECT_FALSE(button->isPressed());
    release(0, {205.0f, 302.0f});
    EXPECT_TRUE(presses.empty());
}

TEST_F(ButtonTest, ACallbackMayRemoveItsOwnMenu) {
    button->setCallback([this](ImageButton*) { layer->removeAllChildren(); });
    tap({200.0f, 300.0f});
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    runFrames(1);
}

} // namespace
} // namespace engine
