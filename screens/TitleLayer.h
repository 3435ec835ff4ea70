#pragma once

#include "engine/base/Ref.h"
#include "engine/core/KeyListener.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/IdleWatch.h"
#include "screens/ModalOwner.h"
#include "screens/Screen.h"

#include <array>
#include <vector>

namespace engine {
class ImageButton;
class Node;
class Sprite;
class SpriteFrameCache;
} // namespace engine

/// The title screen: the game's title board with the app version, the three best puzzle scores, a
/// little scene of a runner on two strips of ground with stacked tiles, and two or three buttons:
/// start (the main menu), the maker's other games (its web page) and, when remote configuration
/// has announced a new app of the maker, a recommend button to that app's store page. It shows the
/// new-app notice, the resume panel after a minute without input or on return from the background,
/// and the exit panel on the back key.
///
/// The work is split by topic: TitleLayer.cpp holds the creation, the buttons, the new-app notice,
/// the once-a-second check, the panels and the input; TitleLayerScene.cpp lays out the pictures and
/// labels.
///
/// Main thread only.
class TitleLayer : public engine::Layer, public Screen {
public:
    /// The buttons' tags.
    enum Tag { kTagStart = 0, kTagOtherGames = 1, kTagRecommend = 2 };
    /// The owner's number of the new-app notice.
    static constexpr int kKindNewApp = 1;

    /// A new scene holding one title screen.
    [[nodiscard]] static engine::Ref<engine::Scene> createScene();
    /// The same; the name the other screens call.
    [[nodiscard]] static engine::Ref<engine::Scene> scene() { return createScene(); }
    /// A new title screen, or null when a picture or sprite frame is missing.
    [[nodiscard]] static engine::Ref<TitleLayer> create();
    /// Starts decoding the title's own pictures on worker threads, for a screen about to hand
    /// over to the title; creating the title then takes them.
    static void prefetchPictures();
    /// The sizes of the system font the title's labels are drawn at (none outlined or underlined),
    /// in the order the title asks for them: the fonts opened ahead for it (a test holds the screen
    /// to this list).
    static constexpr std::array<int, 6> kFontSizes{40, 20, 32, 52, 24, 28};

    /// A sprite of the tile frame "tile0<colour>.png", colour 1 to 7; null when the frame is missing.
    engine::Ref<engine::Sprite> makeTileSprite(int colour);
    /// The three buttons, told apart by tag.
    void button_pushed(engine::Node* sender);
    /// Opens the new-app notice unless a dialog is open.
    void showNewAppModal();
    /// Every second: the ads, the idle minute, the new mark and a freshly announced app.
    void checkSleepAndNewApp(float dt);
    /// Shows the resume panel unless a panel is open.
    void enterForeground() override;
    /// Built again (with its open panel); the new-app notice shows again while it is unanswered.
    engine::Ref<engine::Scene> relayOut() override;

    /// The dialog pattern (see `ModalOwner`).
    void addModal() { modal_.addModal(); }
    void checkModal(float dt) { modal_.checkModal(dt); }
    void deleteModal() { modal_.deleteModal(); }
    void modal_appear(float dt) { modal_.modal_appear(dt); }
    void modal_disappear(float dt) { modal_.modal_disappear(dt); }

    /// The open dialog, or null. Borrowed.
    ModalLayer* dialog() const { return modal_.modal(); }
    /// Seconds without a touch, key or dialog choice.
    float idleSeconds() const { return idle_.idleSeconds(); }
    /// The button tagged `tag`, or null. Borrowed.
    engine::ImageButton* button(int tag) const;

    /// The engine's sprite frames, kept for `makeTileSprite`. Borrowed (it lives for the program).
    engine::SpriteFrameCache* frameCache = nullptr;
    /// The new-app notice has been opened on this screen.
    bool noticeShown = false;

    TitleLayer();

    /// The screen's own elements, read-only: a test or a bot looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the screen moves them.
    struct Widgets {
        const engine::Sprite* newMark = nullptr;
    };
    Widgets widgets() const;

private:
    // The screen's own elements (see Widgets); all are owned by the layer's subtree.
    /// The "new_icon.png" on the other-games button. Borrowed from the button.
    engine::Sprite* newMark = nullptr;

    bool init();
    /// The sky, the ground strips, the runner and the tiles, the bottom band and the title board.
    bool buildScene(float w, float h, float b);
    /// The buttons in the bottom band; false when a picture is missing.
    bool buildButtons(engine::Node& band, float w, float b, int count);
    void buildBestScores(float boardBottom);
    void onChoice(int kind, int button);

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onKeyPressed(engine::KeyCode key);

    IdleWatch idle_{*this};
    ModalOwner modal_{*this};
    engine::Node* buttonMenu_ = nullptr;
    engine::Ref<engine::TouchListener> touchListener_;
    engine::Ref<engine::KeyListener> keyListener_;
    // The stacked tiles' colours in the order they are laid: drawn at random when the screen is
    // opened, kept when it is laid out again.
    std::vector<int> tileColours_;
};
