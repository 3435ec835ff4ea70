# The wrong-way include scan on a table of one-file trees: each case is a source, the header it
# includes, and whether the scan must report it. Then the scan as a program on a tree with one
# wrong include must fail naming it.
#   cmake -DWORK=<scratch folder> -P LayerIncludesTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/LayerIncludes.cmake)

set(cases
    "engine/core/Clock.cpp|puzzle/GameLayer.h|wrong"
    "engine/core/Clock.cpp|engine/base/Vec2.h|ok"
    "engine/core/Clock.cpp|GameSettings.h|wrong"
    "engine/core/Clock.cpp|tests/support/EngineFixture.h|wrong"
    "engine/core/Clock.cpp|Missing.h|wrong"
    "app/bridge/Host.cpp|engine/core/Director.h|ok"
    "app/bridge/Host.cpp|services/Helper.h|wrong"
    "app/bridge/Host.cpp|app/AppDelegate.h|wrong"
    "app/bridge/JniHost.cpp|GameSettings.h|ok"
    "services/Helper.cpp|app/bridge/AppPlatform.h|ok"
    "services/Helper.cpp|puzzle/GameLayer.h|wrong"
    "puzzle/GameLayer.cpp|screens/Screen.h|ok"
    "action/CoinGetLayer.cpp|puzzle/GameLayer.h|wrong"
    "puzzle/GameLayer.cpp|action/CoinGetLayer.h|wrong"
    "action/CoinGetLayer.cpp|screens/Screen.h|ok"
    "puzzle/GameLayer.cpp|bots/Bot.h|wrong"
    "bots/PuzzleBot.cpp|puzzle/GameLayer.h|ok"
    "bots/RunnerBot.cpp|action/CoinGetLayer.h|ok"
    "bots/Bot.h|app/AppDelegate.h|wrong"
    "app/AppDelegate.cpp|bots/BotCatalogue.h|ok"
    "screens/MenuLayerRows.cpp|puzzle/SelectItemLayer.h|wrong"
    "screens/MenuLayer.cpp|action/SelectStageLayer.h|wrong"
    "screens/Navigation.cpp|puzzle/BoardCodes.h|wrong"
    "screens/MenuLayer.cpp|screens/TitleLayer.h|wrong"
    "screens/MainMenuHandOver.cpp|screens/MenuLayer.h|wrong"
    "puzzle/GameLayerRound.cpp|puzzle/ResultLayer.h|wrong"
    "action/SelectStageLayerScreen.cpp|screens/MenuLayer.h|wrong"
    "puzzle/GameLayerTouch.cpp|puzzle/GameLayer.h|ok"
    "puzzle/GameLayerTouch.cpp|screens/InterstitialLayer.h|ok"
    "puzzle/ResultLayer.cpp|screens/ModalLayer.h|ok"
    "puzzle/SelectItemLayer.cpp|screens/Navigation.h|ok"
    "screens/ScrollLayerSettings.cpp|screens/MenuLayer.h|ok"
    "screens/MenuLayer.cpp|screens/ScrollLayer.h|ok"
    "puzzle/RoundWatch.cpp|puzzle/GameLayer.h|ok"
    "app/GameNavigation.cpp|screens/TitleLayer.h|ok"
    "screens/MenuLayer.cpp|app/AppDelegate.h|wrong"
    "app/AppDelegate.cpp|puzzle/GameLayer.h|ok"
    "app/AppDelegate.cpp|desktop/DesktopHost.h|wrong"
    "desktop/main.cpp|app/AppDelegate.h|ok"
)
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 source)
    list(GET fields 1 header)
    list(GET fields 2 expected)
    set(tree ${WORK}/case${index})
    math(EXPR index "${index} + 1")
    file(REMOVE_RECURSE ${tree})
    file(WRITE ${tree}/${source} "#include \"${header}\"\n")
    wrong_way_includes(${tree} problems)
    if(expected STREQUAL "wrong" AND NOT problems)
        list(APPEND failures "${source} including ${header} was not reported")
    elseif(expected STREQUAL "ok" AND problems)
        list(APPEND failures "${source} including ${header} was reported: ${problems}")
    endif()
endforeach()

# A header of the file's own folder, named without its folder, is the folder's own layer.
set(tree ${WORK}/own-folder)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/engine/core/Clock.h "#pragma once\n")
file(WRITE ${tree}/engine/core/Clock.cpp "#include \"Clock.h\"\n#include <string>\n")
wrong_way_includes(${tree} problems)
if(problems)
    list(APPEND failures "an include from the file's own folder was reported: ${problems}")
endif()

# The program: a wrong include among good ones fails the run and is named.
set(tree ${WORK}/program)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/puzzle/GameLayer.h "#pragma once\n")
file(WRITE ${tree}/engine/core/Clock.cpp "#include \"engine/core/Clock.h\"\n\n  #  include \"puzzle/GameLayer.h\" // no\n")
file(WRITE ${tree}/desktop/main.cpp "#include \"puzzle/GameLayer.h\"\n")
check_scan_program(${CMAKE_CURRENT_LIST_DIR}/LayerIncludes.cmake ${tree}
                   "engine/core/Clock.cpp: the engine layer includes \"puzzle/GameLayer.h\" of the game layer"
                   "desktop/main.cpp" failures)

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
