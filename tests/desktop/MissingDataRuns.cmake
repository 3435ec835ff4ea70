# The player run on a copy of the game data with one file taken away: it names the file, ends a
# headless run with status 1, and in a window shows an error screen (saved here as a PNG) and
# ends with status 1 once closed. Never a crash, never a silent black screen with status 0.
#   cmake -DPLAYER=<coincascade> -DRESOURCES=<resources> -DWORK=<scratch folder> -P MissingDataRuns.cmake
file(REMOVE_RECURSE ${WORK})
set(failures "")

# run(<name> <removed file> <status> <pattern> args...)
function(run name removed status pattern)
    set(data ${WORK}/${name}/data)
    file(MAKE_DIRECTORY ${data})
    file(GLOB_RECURSE files RELATIVE ${RESOURCES} ${RESOURCES}/*)
    foreach(f ${files})
        if(NOT f STREQUAL removed)
            get_filename_component(dir ${data}/${f} DIRECTORY)
            file(MAKE_DIRECTORY ${dir})
            file(CREATE_LINK ${RESOURCES}/${f} ${data}/${f} SYMBOLIC)
        endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
                            XDG_DATA_HOME=${WORK}/xdg ${PLAYER} --resources ${data} --data-dir ${WORK}/${name}/store ${ARGN}
                    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT got STREQUAL status OR NOT "${out}${err}" MATCHES "${pattern}")
        set(failures "${failures}\n${name}: exit ${got} (expected ${status}), output:\n${out}${err}" PARENT_SCOPE)
    endif()
endfunction()

set(cannot "coincascade: a screen cannot be built from the game data")
run(sky sky.png 1 "texture: no picture named sky.png.*${cannot} \\(sky.png\\)" --headless --scene puzzle --frames 5)
run(sheet tiles.plist 1 "sprite sheet: tiles.plist: file not found.*${cannot} \\(tiles.plist" --headless --scene puzzle --frames 5)
run(stage stage_1.tmx 1 "stage 1: stage_1.tmx: file not found.*${cannot} \\(stage_1.tmx\\)" --headless --scene action --frames 5)
# A window (SDL's offscreen driver) shows the error screen until it closes, then ends with 1.
run(window pause_btn.png 1 "${cannot} \\(pause_btn.png\\)" --scene puzzle --frames 5 --size 320x568
    --screenshot ${WORK}/error_screen.png)
if(NOT EXISTS ${WORK}/error_screen.png)
    set(failures "${failures}\nwindow: no screenshot of the error screen")
endif()
# A screen reached on the way in, not opened directly, is told the same: the app's own launch
# handing over to the title, headless and in a window.
run(launch title_back3.png 1 "${cannot} \\(title_back3.png\\)" --headless --country JP --frames 120)
run(launch-window title_back3.png 1 "${cannot} \\(title_back3.png\\)" --country JP --frames 120 --size 320x568)
# A sound or a text file the game can do without is named, and the game goes on.
run(sound ogg/puzzle_bgm.ogg 0 "audio: no sound named ogg/puzzle_bgm.ogg" --headless --scene puzzle --frames 5)
run(texts Localized_ja 0 "texts: no Localized_ja in the game data; texts show their keys" --headless --lang ja
    --scene puzzle --frames 5)

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
