// The map of screens: the one file that knows every screen's class and fills the table the
// screens go through.
#include "app/GameNavigation.h"

#include "action/CoinGetLayer.h"
#include "action/ResultCoinLayer.h"
#include "action/SelectStageLayer.h"
#include "engine/render/FontCache.h"
#include "puzzle/GameLayer.h"
#include "puzzle/ResultLayer.h"
#include "puzzle/SelectItemLayer.h"
#include "screens/DefaultLayer.h"
#include "screens/MenuLayer.h"
#include "screens/ShareLayer.h"
#include "screens/TitleLayer.h"
#include "screens/TrackingLayer.h"

namespace {

// The title's fonts and those of the main menu its start button opens, opened on a worker while
// the screen before the title still shows, so that building them does not wait for the font.
void prefetchTitleFonts() {
    std::vector<engine::FontStyle> styles;
    for (int size : TitleLayer::kFontSizes) {
        styles.push_back({size});
    }
    for (int size : MenuLayer::kFontSizes) {
        styles.push_back({size});
    }
    engine::FontCache::shared().prefetch(engine::FontCache::kSystemFontName, styles);
}

} // namespace

const Navigation& gameNavigation() {
    static const Navigation table{
        .startup = [] { return DefaultLayer::scene(); },
        .title = [] { return TitleLayer::scene(); },
        .prefetchTitle =
            [] {
                TitleLayer::prefetchPictures();
                prefetchTitleFonts();
            },
        .tracking = [] { return TrackingLayer::sceneWithInt(TrackingLayer::kFromMenu); },
        .trackingAtStartup = [] { return TrackingLayer::sceneWithInt(TrackingLayer::kFromStartup); },
        .menu =
            [](const MenuPlace& at) {
                return MenuLayer::sceneWithInt(at.mode, at.scrollOffset, at.returnScrollOffset, at.parentMode,
                                               at.carried);
            },
        .share = [](float score) { return ShareLayer::sceneWithFloat(score); },
        .itemSelection = [] { return SelectItemLayer::createScene(); },
        .puzzleRound = [](int mode,
                          const std::vector<int>& items) { return GameLayer::sceneWithInt(mode, items); },
        .puzzleResult = [](int mode, int score, int coins,
                           int maxCombo) { return ResultLayer::sceneWithInt(mode, score, coins, maxCombo); },
        .stageSelection = [] { return SelectStageLayer::scene(); },
        .actionRound = [](int stage) { return CoinGetLayer::sceneWithInt(stage); },
        .actionResult = [](int stage, int coins) { return ResultCoinLayer::sceneWithInt(stage, coins); },
    };
    return table;
}

void installGameNavigation() {
    setNavigation(gameNavigation());
}
