// What the menu does with the row its list reports: the main menu's play rows and the other-games
// cards with their one-off coin reward. Settings rows act inside the list.
#include "screens/MenuLayer.h"

#include "app/bridge/AppPlatform.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/Navigation.h"
#include "screens/ScrollLayer.h"
#include "services/Helper.h"

#include <cstddef>

void MenuLayer::actOnChosenRow(int index) {
    if (menuMode == menu_mode::kMain) {
        chooseMainRow(index);
    } else if (menuMode == menu_mode::kOtherGames) {
        chooseOtherApp(index);
    }
}

void MenuLayer::chooseMainRow(int index) {
    switch (index) {
    case 1:
        changeScene(navigation().itemSelection(), "the item selection screen");
        break;
    case 2:
        changeScene(navigation().stageSelection(), "the stage selection screen");
        break;
    case 4: {
        const float offset = scrollLayer->getPositionY() - scrollLayer->restingPosition;
        changeScene(navigation().menu({menu_mode::kOtherGames, 0.0f, offset, 0, carriedValue}),
                    "the other-games list");
        break;
    }
    case 6:
        AppPlatform::toStore(Helper::getNewAppId().c_str());
        break;
    case 8:
        changeScene(navigation().tracking(), "the tracking screen");
        break;
    default:
        break;
    }
}

void MenuLayer::chooseOtherApp(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= iconInfos.size()) {
        return;
    }
    const std::vector<std::string>& entry = iconInfos[static_cast<std::size_t>(index)];
    const std::string& packageId = entry[2];
    const std::string& playedKey = entry[3];
    if (!AppPlatform::isAlreadyInstalled(packageId.c_str())) {
        AppPlatform::toStore(packageId.c_str());
        return;
    }
    if (!Helper::isPlayed(playedKey)) {
        {
            // Paid and marked together: a kill between them would pay the bonus again.
            Helper::Batch reward;
            Helper::saveCurrentCoin(Helper::getCurrentCoin() + Helper::getPlayBonusCoin());
            Helper::setPlayed(playedKey);
        }
        Helper::playCoinP();
        coinLabel->setString(Helper::addConma(Helper::getCurrentCoin()));
        showCardState(index, true, true);
    }
    AppPlatform::toApp(packageId.c_str());
}

void MenuLayer::checkApp(float /*dt*/) {
    for (std::size_t i = 0; i < iconInfos.size(); ++i) {
        const bool installed = AppPlatform::isAlreadyInstalled(iconInfos[i][2].c_str());
        const bool played = Helper::isPlayed(iconInfos[i][3]);
        showCardState(static_cast<int>(i), installed, played);
    }
}

void MenuLayer::showCardState(int index, bool installed, bool played) {
    scrollLayer->showCardState(index, installed, played);
}
