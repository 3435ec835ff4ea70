# The player binary run as a user runs it, on a table of command lines: each gives its exit status
# and a pattern its output (stdout and stderr together) must match.
#   cmake -DPLAYER=<coincascade> -DWORK=<scratch folder> -DREADME=<README.md> -P PlayerRuns.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/no-data ${WORK}/xdg)
file(WRITE ${WORK}/no-data/readme.txt "not the game's data\n")

set(failures "")
# run(<name> <status> <pattern> [ENV var=value... --unset=var...] ARGS args...)
function(run name status pattern)
    cmake_parse_arguments(PARSE_ARGV 3 run "" "" "ENV;ARGS")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${run_ENV} ${PLAYER} ${run_ARGS}
                    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT got STREQUAL status OR NOT "${out}${err}" MATCHES "${pattern}")
        set(failures "${failures}\n${name}: exit ${got} (expected ${status}), output:\n${out}${err}" PARENT_SCOPE)
    endif()
endfunction()

set(quiet SDL_AUDIODRIVER=dummy XDG_DATA_HOME=${WORK}/xdg)
run(version 0 "^coincascade [0-9]+\\.[0-9]+\\.[0-9]+\n$" ARGS --version)
run(bad-option 2 "^coincascade: unknown option \"--colour\" \\(see --help\\)\n$" ARGS --headless --colour red)
run(bad-value 2 "^coincascade: bad value for --size: \"big\" \\(expected [^\n]*; see --help\\)\n$" ARGS --size big)
run(no-display 1 "coincascade: no display [^\n]*; try --headless"
    ENV ${quiet} --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER ARGS --frames 5)
run(no-game-data 1 "coincascade: ${WORK}/no-data holds no game data \\(no Localized_en in it\\)"
    ENV ${quiet} ARGS --headless --frames 1 --resources ${WORK}/no-data)
run(not-an-archive 1 "resources: cannot read ${WORK}/no-data/readme.txt as a folder or a zip archive[^\n]*\ncoincascade: ${WORK}/no-data/readme.txt holds no game data"
    ENV ${quiet} ARGS --headless --frames 1 --resources ${WORK}/no-data/readme.txt)
run(no-such-data 1 "coincascade: no game data folder found at ${WORK}/missing"
    ENV ${quiet} ARGS --headless --frames 1 --resources ${WORK}/missing)
run(headless-temporary-store 0 "summary: settings [^\n]*/coincascade-[^/\n]*/settings.db \\(temporary, removed at exit\\)"
    ENV ${quiet} ARGS --headless --frames 2)
run(unwritable-store 0 "summary: settings in memory only \\(not saved\\)"
    ENV ${quiet} ARGS --headless --frames 2 --data-dir /proc)
# Scripted input works in a window too (here a window of SDL's offscreen driver, asked for by name).
run(window-scripted-input 0 "host: banner shown.*summary: 4 frames"
    ENV ${quiet} SDL_VIDEODRIVER=offscreen ARGS --frames 4 --size 320x568 --ad banner@1 --data-dir ${WORK}/window-data)

# A second player on a data folder another one holds (here util-linux's flock, which holds it
# as a player does while it runs the second) is refused with one line and writes nothing there:
# headless at once, a window (of SDL's offscreen driver) after showing so until it closes.
find_program(FLOCK flock)
if(FLOCK)
    file(MAKE_DIRECTORY ${WORK}/held)
    foreach(mode --headless SDL_VIDEODRIVER=offscreen)
        if(mode STREQUAL "--headless")
            set(how --headless)
            set(driver "")
        else()
            set(how "")
            set(driver ${mode})
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E env ${quiet} ${driver} ${FLOCK} ${WORK}/held/player.lock
                                ${PLAYER} ${how} --frames 3 --data-dir ${WORK}/held
                        RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
        file(GLOB left RELATIVE ${WORK}/held ${WORK}/held/*)
        if(NOT got EQUAL 1 OR NOT left STREQUAL "player.lock" OR NOT "${out}${err}" MATCHES
           "coincascade: another coincascade is playing on the data folder ${WORK}/held; close it first \\(or give this one another --data-dir\\)\n$")
            set(failures "${failures}\nsecond player (${mode}): exit ${got} (expected 1), files ${left}, output:\n${out}${err}")
        endif()
    endforeach()
endif()

# The headless runs left nothing in the player's own data folder.
file(GLOB left ${WORK}/xdg/*)
if(left)
    set(failures "${failures}\nheadless runs wrote into the player's data folder: ${left}")
endif()

# --help and the README's copy of it agree, line for line.
execute_process(COMMAND ${PLAYER} --help OUTPUT_VARIABLE help RESULT_VARIABLE got)
file(READ ${README} readme)
string(FIND "${readme}" "usage: coincascade [options]\n" start)
if(start EQUAL -1)
    set(failures "${failures}\nthe README has no copy of --help")
else()
    string(SUBSTRING "${readme}" ${start} -1 rest)
    string(FIND "${rest}" "```" end)
    string(SUBSTRING "${rest}" 0 ${end} copy)
    if(NOT got EQUAL 0 OR NOT copy STREQUAL help)
        file(WRITE ${WORK}/help.txt "${help}")
        file(WRITE ${WORK}/readme-help.txt "${copy}")
        set(failures "${failures}\n--help and the README differ: diff ${WORK}/help.txt ${WORK}/readme-help.txt")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
