#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/IdleWatch.h"
#include "screens/ModalOwner.h"
#include "screens/Screen.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class ColorLayer;
class Label;
class Node;
} // namespace engine

class ScrollLayer;

/// The menu screen in its three modes (`menu_mode`): 0 the main menu, 4 the other-games list, 5 the
/// settings. A frame (header with level, experience and coins; footer with buttons; scroll bar)
/// around a `ScrollLayer` whose chosen row the frame polls every frame and acts on.
///
/// The work is split by topic: MenuLayer.cpp holds the screen's life (creation, the poll of the
/// list's choice, Back and the footer buttons, the back key); MenuLayerFrame.cpp builds the frame
/// around the list; MenuLayerRows.cpp acts on a chosen play row or other-games card. The rows
/// themselves are ScrollLayer's.
///
/// Fields are public: the list, the tests and the benchmark read them. Main thread only.
class MenuLayer : public engine::Layer, public Screen {
public:
    /// A scene holding one menu made by `createWithInt` with the same arguments.
    [[nodiscard]] static engine::Ref<engine::Scene>
    sceneWithInt(int mode, float scrollOffset, float returnScrollOffset, int parentMode, int carried);
    /// A new menu layer, or null when it cannot be built.
    [[nodiscard]] static engine::Ref<MenuLayer>
    createWithInt(int mode, float scrollOffset, float returnScrollOffset, int parentMode, int carried);
    bool initWithInt(int mode, float scrollOffset, float returnScrollOffset, int parentMode, int carried);
    /// The sizes of the system font the main menu's labels are drawn at (none outlined or
    /// underlined), in the order it asks for them: the fonts opened ahead for it while the title
    /// shows (a test holds the screen to this list).
    static constexpr std::array<int, 6> kFontSizes{30, 36, 34, 26, 32, 24};

    /// The app came back from the background (or a minute passed idle): shows the resume panel.
    void enterForeground() override;
    /// Built again in its mode, its list scrolled as far from its top as it was, with its open
    /// panel (an open dialog closes unanswered).
    engine::Ref<engine::Scene> relayOut() override;
    /// The Back button and the back key.
    void backCallback(engine::Node* sender);
    /// The footer buttons of the main menu: tag 0 settings, 1 share, 2 leaderboard.
    void subCallback(engine::Node* sender);
    /// Every second in mode 4: the cards' labels follow the apps' installed and played states.
    void checkApp(float dt);

    /// The dialog's grow and shrink (the menu polls the chosen button in its own update).
    void addModal();
    void deleteModal();
    void modal_appear(float dt);
    void modal_disappear(float dt);
    /// The open dialog, or null. Borrowed.
    ModalLayer* modal() const { return modalOwner.modal(); }

    void update(float dt) override;

    int firstPlayPrompt = -1;
    engine::Size visibleSize;
    bool leaving = false;
    float returnScrollOffset = 0.0f;
    int parentMode = 0;
    int carriedValue = 0;
    int menuMode = 0;
    ModalOwner modalOwner{*this, ModalOwner::Polling::ByOwner};
    ScrollLayer* scrollLayer = nullptr;
    std::vector<std::vector<std::string>> iconInfos;
    IdleWatch idleWatch{*this};

    /// The screen's own elements, read-only: a test or a bot looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the screen moves them.
    struct Widgets {
        const engine::Label* coinLabel = nullptr;
        const engine::ColorLayer* scrollTrack = nullptr;
        const engine::ColorLayer* activeScrollTrack = nullptr;
        const engine::ColorLayer* scrollKnob = nullptr;
        const engine::ColorLayer* activeScrollKnob = nullptr;
        const engine::Node* header = nullptr;
        const engine::Node* footer = nullptr;
        const engine::ColorLayer* expFill = nullptr;
        const engine::Label* expLabel = nullptr;
        const engine::Label* levelLabel = nullptr;
    };
    Widgets widgets() const;

private:
    // The screen's own elements (see Widgets); all are owned by the layer's subtree.
    engine::Label* coinLabel = nullptr;
    engine::ColorLayer* scrollTrack = nullptr;
    engine::ColorLayer* activeScrollTrack = nullptr;
    engine::ColorLayer* scrollKnob = nullptr;
    engine::ColorLayer* activeScrollKnob = nullptr;
    engine::Node* header = nullptr;
    engine::Node* footer = nullptr;
    engine::ColorLayer* expFill = nullptr;
    engine::Label* expLabel = nullptr;
    engine::Label* levelLabel = nullptr;

    void buildFrame();
    void buildHeader();
    void buildFooter();
    void buildScrollBar();
    void coverWithListener(engine::Node* cover);
    void updateScrollBar();
    void showFirstPlayPrompt();
    void actOnChosenRow(int index);
    void chooseMainRow(int index);
    void chooseOtherApp(int index);
    void showCardState(int index, bool installed, bool played);
    /// Replaces the running scene with `scene` under the fade; a screen that is not built yet
    /// (null) is only reported in the game's log.
    static void changeScene(engine::Ref<engine::Scene> scene, const char* what);

    float headerH_ = 0.0f;
    float footerButtonAreaH_ = 0.0f;
    float realFooterH_ = 0.0f;
    float scrollbarSpan_ = 0.0f;
    float knobH_ = 0.0f;
    float trackY_ = 0.0f;
    float trackH_ = 0.0f;
};
