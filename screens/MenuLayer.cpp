// The menu screen's life: creation, the per-frame poll of the list's choice, Back and the footer
// buttons, the back key.
#include "screens/MenuLayer.h"

#include "app/bridge/AppPlatform.h"
#include "engine/core/Director.h"
#include "engine/core/KeyListener.h"
#include "engine/core/Log.h"
#include "engine/scene/ColorLayer.h"
#include "screens/InterstitialLayer.h"
#include "screens/MenuAds.h"
#include "screens/ModalLayer.h"
#include "screens/Navigation.h"
#include "screens/ScrollLayer.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <string>

engine::Ref<engine::Scene> MenuLayer::sceneWithInt(int mode, float scrollOffset, float returnScrollOffset,
                                                   int parentMode, int carried) {
    engine::Ref<MenuLayer> layer = createWithInt(mode, scrollOffset, returnScrollOffset, parentMode, carried);
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<MenuLayer> MenuLayer::createWithInt(int mode, float scrollOffset, float returnScrollOffset,
                                                int parentMode, int carried) {
    engine::Ref<MenuLayer> layer = engine::makeRef<MenuLayer>();
    if (!layer->initWithInt(mode, scrollOffset, returnScrollOffset, parentMode, carried)) {
        return {};
    }
    return layer;
}

bool MenuLayer::initWithInt(int mode, float scrollOffset, float returnScroll, int parent, int carried) {
    setName("MenuLayer");
    menuMode = mode;
    Helper::playMenuBGM();
    visibleSize = engine::Director::instance().visibleSize();

    headerH_ = Helper::getHeaderH();
    footerButtonAreaH_ = Helper::getFooterButtonAreaH();
    realFooterH_ = Helper::getRealFooterH();
    scrollbarSpan_ = Helper::getScrollbarUpSpan();
    knobH_ = Helper::getScrollKnobH();

    firstPlayPrompt = ScrollLayer::firstPlayPrompt();

    modalOwner.dismissNow();
    leaving = false;
    idleWatch.reset();
    returnScrollOffset = returnScroll;
    parentMode = parent;
    carriedValue = carried;

    buildFrame();
    if (menuMode == menu_mode::kMain) {
        AppPlatform::registerRemoteNotification();
    }

    engine::Ref<ScrollLayer> list = ScrollLayer::createWithInt(menuMode, 0);
    if (!list) {
        return false;
    }
    scrollLayer = list.get();
    addChild(list, 1);
    if (scrollOffset > 0.0f) {
        const float y = std::min(scrollLayer->getPositionY() + scrollOffset, scrollLayer->highestPosition);
        scrollLayer->setPositionY(y);
        scrollLayer->setScrollRatio();
    }

    buildScrollBar();
    if (!scrollLayer->scrollable) {
        scrollTrack->setVisible(false);
        scrollKnob->setVisible(false);
    }

    scheduleUpdate();
    if (menuMode == menu_mode::kOtherGames) {
        iconInfos = Helper::getIconInfos();
        schedule(&MenuLayer::checkApp, 1.0f);
    }

    engine::Ref<engine::KeyListener> keys = engine::KeyListener::create();
    keys->onKeyPressed = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back && !idleWatch.hasPanel()) {
            backCallback(nullptr);
        }
    };
    engine::Director::instance().events().addListener(keys, this);

    menu_ads::enterMenu();
    return true;
}

engine::Ref<engine::Scene> MenuLayer::relayOut() {
    const float scrolled = scrollLayer != nullptr
                               ? std::max(0.0f, scrollLayer->getPositionY() - scrollLayer->restingPosition)
                               : 0.0f;
    return withPanelOf(*this, sceneWithInt(menuMode, scrolled, returnScrollOffset, parentMode, carriedValue));
}

void MenuLayer::update(float dt) {
    // While the resume panel is up, choices, dialog buttons and prompts wait and nothing counts as
    // idle time.
    if (idleWatch.hasPanel()) {
        idleWatch.reset();
        return;
    }
    if (idleWatch.checkSleep(dt, false)) {
        enterForeground();
    }

    if (scrollLayer->scrollable) {
        updateScrollBar();
    }

    const int chosen = scrollLayer->getSelectedIndex();
    if (chosen >= 0) {
        idleWatch.reset();
        Helper::playButton();
        actOnChosenRow(chosen);
        scrollLayer->setSelectedIndex(-1);
    }

    if (modal() != nullptr && modal()->getSelected() >= 0) {
        idleWatch.reset();
        // Plays the button sound, clears the choice and starts the shrink.
        modalOwner.checkModal(dt);
    }

    if (menuMode == menu_mode::kMain) {
        showFirstPlayPrompt();
    }
}

void MenuLayer::showFirstPlayPrompt() {
    if (firstPlayPrompt == 1) {
        firstPlayPrompt = -1;
        if (modal() == nullptr) {
            modalOwner.open(
                ModalLayer::create(9999, "", LocalizedString("play_action", "アクションをプレイ"), {"OK"}));
        }
    } else if (firstPlayPrompt == 0) {
        firstPlayPrompt = -1;
        if (modal() == nullptr) {
            modalOwner.open(ModalLayer::create(9999, LocalizedString("welcome", "ようこそ"),
                                               LocalizedString("play_puzzle", "パズルをプレイ"), {"OK"}));
        }
    }
}

void MenuLayer::updateScrollBar() {
    const float y = trackY_ + scrollLayer->getScrollRatio() * (trackH_ - knobH_);
    if (y != scrollKnob->getPositionY()) {
        idleWatch.reset();
    }
    scrollKnob->setPositionY(y);
    activeScrollKnob->setPositionY(y);
    activeScrollTrack->setVisible(scrollLayer->draggingScrollBar);
    activeScrollKnob->setVisible(scrollLayer->draggingScrollBar);
}

void MenuLayer::enterForeground() {
    // Added only when none is shown; it removes itself when the player resumes.
    InterstitialLayer::addTo(*this, InterstitialLayer::Resume);
}

void MenuLayer::addModal() {
    modalOwner.addModal();
}

void MenuLayer::deleteModal() {
    modalOwner.deleteModal();
}

void MenuLayer::modal_appear(float dt) {
    modalOwner.modal_appear(dt);
}

void MenuLayer::modal_disappear(float dt) {
    modalOwner.modal_disappear(dt);
}

void MenuLayer::backCallback(engine::Node* /*sender*/) {
    idleWatch.reset();
    if (modal() != nullptr || leaving) {
        return;
    }
    leaving = true;
    Helper::playButton();
    switch (menuMode) {
    case menu_mode::kSettings:
        changeScene(navigation().menu({menu_mode::kMain, returnScrollOffset, 0.0f, parentMode, carriedValue}),
                    "the main menu");
        break;
    case menu_mode::kOtherGames:
        unschedule(&MenuLayer::checkApp);
        changeScene(navigation().menu({menu_mode::kMain, returnScrollOffset, 0.0f, parentMode, carriedValue}),
                    "the main menu");
        break;
    case menu_mode::kMain:
        changeScene(navigation().title(), "the title screen");
        break;
    default:
        break;
    }
}

void MenuLayer::subCallback(engine::Node* sender) {
    idleWatch.reset();
    Helper::playButton();
    switch (sender != nullptr ? sender->getTag() : -1) {
    case 0:
        changeScene(
            navigation().menu({menu_mode::kSettings, returnScrollOffset, 0.0f, parentMode, carriedValue}),
            "the settings");
        break;
    case 1:
        changeScene(navigation().share(0.0f), "the share screen");
        break;
    case 2:
        AppPlatform::showLeaderBoard();
        break;
    default:
        break;
    }
}

void MenuLayer::changeScene(engine::Ref<engine::Scene> scene, const char* what) {
    if (!scene) {
        engine::Log::write(engine::Log::Level::Warning, std::string("menu: ") + what + " is not there yet");
    }
    // Null is counted as a screen that could not be built; the menu stays.
    engine::Director::instance().replaceScene(std::move(scene), kSceneFadeSeconds);
}
