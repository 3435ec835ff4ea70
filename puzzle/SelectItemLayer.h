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
class Label;
class Sprite;
} // namespace engine

/// Item selection, between the main menu and a puzzle round: the purse, level and experience in the
/// header, the eight items with their prices (or the level that unlocks them), and one start button
/// per mode with its best score (or its unlock level). Tapping an item selects or deselects it; the
/// coins shown are the purse less the selected prices. The purse itself is not touched here: the
/// round charges the prices when play begins.
///
/// The screen's state is public for the tests; its own labels, pictures and buttons are private,
/// seen from outside only through `widgets()`. Everything runs on the engine's main thread.
class SelectItemLayer : public engine::Layer, public Screen {
public:
    /// A scene holding a new item selection.
    [[nodiscard]] static engine::Ref<engine::Scene> createScene();
    [[nodiscard]] static engine::Ref<engine::Scene> scene() { return createScene(); }
    /// A new item selection (null when a picture is missing).
    [[nodiscard]] static engine::Ref<SelectItemLayer> create();

    SelectItemLayer();
    ~SelectItemLayer() override;

    /// Builds the screen; false when a picture is missing.
    bool init();
    /// Bobs the first-play arrow (scheduled only while it exists).
    void update(float dt) override;

    /// A tap on item `index`: focus and description, then select, deselect or refuse (dialogs).
    void select_item(int index);
    /// A mode's start button (its tag is the mode): starts the round with the selected items, or
    /// refuses a red item chosen without its plain one.
    void start_pushed(engine::Node* sender);
    /// Back to the main menu.
    void back_pushed(engine::Node* sender);
    /// The once-a-second idle check; opens the resume panel after more than a minute.
    void checkSleep(float dt);
    /// The resume panel (form 0), unless a panel is up already.
    void enterForeground() override;
    /// Built again with the same items chosen and in focus, and its open panel (an open dialog
    /// closes unanswered).
    engine::Ref<engine::Scene> relayOut() override;

    void addModal() { modals.addModal(); }
    void checkModal(float dt) { modals.checkModal(dt); }
    void deleteModal() { modals.deleteModal(); }
    void modal_appear(float dt) { modals.modal_appear(dt); }
    void modal_disappear(float dt) { modals.modal_disappear(dt); }

    /// True when item `index` is selected (its selected mark shows).
    bool isSelected(int index) const;
    /// The selected items in index order.
    std::vector<int> selectedItems() const;

    static constexpr int kItemCount = 8;
    static constexpr int kDialogKind = 9999;
    static constexpr int kArrowTag = 5000;

    IdleWatch idle;
    ModalOwner modals;
    // The description's given top, and the highest it may rise to (under the title frame) when
    // its lines would otherwise run into the grid.
    float descriptionTop = 0.0f;
    float descriptionCeiling = 0.0f;
    float gridTop = 0.0f;
    float gridBottom = 0.0f;
    int itemCount = 0;
    int shownCoins = 0;
    int arrowCounter = -1;
    int arrowPeriod = 50;

    /// The screen's own elements, read-only: a test or a bot looks at them and acts through
    /// touches or this class's behaviour, so nothing outside the screen moves them.
    struct Widgets {
        const engine::Label* coinLabel = nullptr;
        const engine::Sprite* focusFrame = nullptr;
        std::array<const engine::Sprite*, kItemCount> itemButtons{};
        std::array<const engine::Sprite*, kItemCount> selectedMarks{};
        std::array<const engine::Sprite*, kItemCount> locks{};
        const engine::Label* descriptionLabel = nullptr;
        std::array<const engine::ImageButton*, 3> modeButtons{};
        const engine::ImageButton* backButton = nullptr;
    };
    Widgets widgets() const;

private:
    // The screen's own elements (see Widgets); all are owned by the layer's subtree.
    engine::Label* coinLabel = nullptr;
    engine::Sprite* focusFrame = nullptr;
    std::array<engine::Sprite*, kItemCount> itemButtons{};
    std::array<engine::Sprite*, kItemCount> selectedMarks{};
    std::array<engine::Sprite*, kItemCount> locks{};
    engine::Label* descriptionLabel = nullptr;
    std::array<engine::ImageButton*, 3> modeButtons{};
    engine::ImageButton* backButton = nullptr;

    void placeDescription();
    // The focus frame and the description on item `index`.
    void focusOn(int index);
    // What the player chose on `old`, shown here as `old` shows it (no sounds, no dialogs).
    void keepChoicesOf(const SelectItemLayer& old);
    bool buildHeader(float w, float h, float hh);
    bool buildItems(float w, float h, float hh, float bottomMargin);
    bool buildModes(float w, float db);
    bool onTouchBegan(const engine::Touch& touch);
    void onKeyPressed(engine::KeyCode key);
    void openDialog(const char* title, const char* text);
    void showCoins();

    engine::Ref<engine::TouchListener> touchListener_;
    engine::Ref<engine::KeyListener> keyListener_;
    // The item in focus, or -1.
    int focused_ = -1;
};
