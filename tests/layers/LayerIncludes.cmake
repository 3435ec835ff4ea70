# The layers of the tree, ground first, and the rule that keeps them apart: a source file includes
# only headers of its own layer or of the layers below it.
#   engine/ < app/bridge/ < services/ < screens/ puzzle/ action/ < bots/ < app/ < desktop/
# Inside the game's layer the two games stand side by side: puzzle/ and action/ never include each
# other, and screens/ (the menu side and the pieces every screen shares) includes neither. A screen
# reaches another only through the navigation table (screens/Navigation.h, filled by app/), so a
# screen's files include no other screen's header, and the shared pieces of screens/ none at all.
# Every layer's library sees the whole tree on its include path, so the linker alone does not
# catch a header included the wrong way; this scan does.
#   cmake -DROOT=<tree> -P LayerIncludes.cmake     (exit 1 and one line per wrong include)

include(${CMAKE_CURRENT_LIST_DIR}/Scan.cmake)

# The layer's rank of a path inside the tree, or -1 when the path is in no layer.
function(layer_rank path out)
    set(rank -1)
    if(path MATCHES "^engine/")
        set(rank 0)
    elseif(path MATCHES "^app/bridge/" OR path STREQUAL "GameSettings.h" OR path STREQUAL "JniNames.h")
        # The generated build settings and JNI names are made for the bridge and everything above.
        set(rank 1)
    elseif(path MATCHES "^services/")
        set(rank 2)
    elseif(path MATCHES "^(screens|puzzle|action)/")
        set(rank 3)
    elseif(path MATCHES "^bots/")
        set(rank 4)
    elseif(path MATCHES "^app/")
        set(rank 5)
    elseif(path MATCHES "^desktop/")
        set(rank 6)
    endif()
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The screen a file of the game's layer belongs to (its name up to "Layer": GameLayerTouch.cpp is
# GameLayer's), or nothing for the other files. The dialog and the panel are pieces every screen
# shares, and the menu's list is part of the menu.
function(screen_of path out)
    get_filename_component(name ${path} NAME)
    set(screen "")
    if(name MATCHES "^([A-Z][A-Za-z]*Layer)")
        set(screen ${CMAKE_MATCH_1})
    endif()
    if(screen STREQUAL "ModalLayer" OR screen STREQUAL "InterstitialLayer")
        set(screen "")
    elseif(screen STREQUAL "ScrollLayer")
        set(screen "MenuLayer")
    endif()
    set(${out} "${screen}" PARENT_SCOPE)
endfunction()

# Sets out to what is wrong with `source` of the game's layer including `header` of the same layer,
# or to nothing when nothing is.
function(sideways_fault source header out)
    string(REGEX MATCH "^[a-z]+" from "${source}")
    string(REGEX MATCH "^[a-z]+" to "${header}")
    screen_of(${source} own)
    screen_of(${header} other)
    set(fault "")
    if(from STREQUAL "screens" AND NOT to STREQUAL "screens")
        set(fault "${source}: screens/ includes \"${header}\" of a game's own folder")
    elseif(NOT from STREQUAL "screens" AND NOT to STREQUAL "screens" AND NOT from STREQUAL to)
        set(fault "${source}: ${from}/ includes \"${header}\" of the other game")
    elseif(other AND NOT other STREQUAL own AND (own OR from STREQUAL "screens"))
        set(fault "${source}: includes \"${header}\", the header of another screen (${other}): screens reach each other through the navigation table")
    endif()
    set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# Appends to out_var one line for each wrong-way include of the sources under root.
function(wrong_way_includes root out_var)
    set(names engine bridge services game bots app desktop)
    set(problems "")
    game_sources(${root} sources)
    foreach(source IN LISTS sources)
        layer_rank(${source} own)
        list(GET names ${own} own_name)
        get_filename_component(folder ${source} DIRECTORY)
        file(STRINGS ${root}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
            # A header named from its own folder belongs to the folder's layer.
            if(NOT header MATCHES "/" AND EXISTS ${root}/${folder}/${header})
                set(header ${folder}/${header})
            endif()
            layer_rank(${header} rank)
            if(rank EQUAL -1)
                list(APPEND problems "${source}: includes \"${header}\", which is in no layer")
            elseif(rank GREATER own)
                list(GET names ${rank} name)
                list(APPEND problems "${source}: the ${own_name} layer includes \"${header}\" of the ${name} layer above it")
            elseif(rank EQUAL 3 AND own EQUAL 3)
                sideways_fault(${source} ${header} fault)
                if(fault)
                    list(APPEND problems "${fault}")
                endif()
            endif()
        endforeach()
    endforeach()
    set(${out_var} "${problems}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    wrong_way_includes(${ROOT} problems)
    finish_scan("${problems}" "wrong-way includes in ${ROOT}")
endif()
