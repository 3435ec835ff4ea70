# A recording someone sends is data: the player refuses one that names a file or folder (or plays
# or writes another recording, or sets a clock out of range), each with one line naming what, and a
# replay writes nothing outside its own temporary folder. Every folder the player could reach
# (home, the XDG data folder, the temporary folder, the working folder, a folder the recordings
# aim at) is listed with each file's checksum before and after, and must not change.
#   cmake -DPLAYER=<coincascade> -DWORK=<scratch folder> -P ReplayConfined.cmake
file(REMOVE_RECURSE ${WORK})
foreach(dir home xdg tmp cwd victim recorded)
    file(MAKE_DIRECTORY ${WORK}/${dir})
endforeach()
file(WRITE ${WORK}/victim/settings.db "the victim's own save\n")
file(WRITE ${WORK}/victim/notes.txt "a file the user can write\n")
set(env SDL_AUDIODRIVER=dummy HOME=${WORK}/home XDG_DATA_HOME=${WORK}/xdg TMPDIR=${WORK}/tmp
        XDG_CACHE_HOME=${WORK}/home/.cache XDG_CONFIG_HOME=${WORK}/home/.config)
set(failures "")

# Every folder as "path checksum" lines (a folder as "path/"). The GL driver's cache of the
# shaders it compiled (Mesa's, in XDG_CACHE_HOME) is left out: the driver keeps it for every run
# of any program, whatever it plays, and nothing of a recording's reaches it.
function(snapshot out)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${WORK} ${WORK}/*)
    list(FILTER entries EXCLUDE REGEX "^home/\\.cache/mesa_shader_cache")
    list(SORT entries)
    set(lines "")
    foreach(entry ${entries})
        if(IS_DIRECTORY ${WORK}/${entry})
            string(APPEND lines "${entry}/\n")
        else()
            file(SHA256 ${WORK}/${entry} sum)
            string(APPEND lines "${entry} ${sum}\n")
        endif()
    endforeach()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# replay(<name> <status> <pattern> <recording> [ENV var=value...] [ARGS args...])
function(replay name status pattern file)
    cmake_parse_arguments(PARSE_ARGV 4 run "" "" "ENV;ARGS")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${run_ENV} ${PLAYER} --replay ${file} ${run_ARGS} TIMEOUT 120
                    WORKING_DIRECTORY ${WORK}/cwd RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT got STREQUAL status OR NOT "${out}${err}" MATCHES "${pattern}")
        set(failures "${failures}\n${name}: exit ${got} (expected ${status}), output:\n${out}${err}" PARENT_SCOPE)
    endif()
endfunction()

# A run recorded over a store of its own, which it changes (the result banks its round).
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PLAYER} --headless --frames 2 --scene result
                        --score 10 --coins 3 --data-dir ${WORK}/recorded
                OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PLAYER} --headless --frames 40 --scene result
                        --score 500 --coins 40 --data-dir ${WORK}/recorded --screenshot ${WORK}/recorded/shot.png
                        --record ${WORK}/recorded/run.txt
                RESULT_VARIABLE got OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT got EQUAL 0)
    message(FATAL_ERROR "the run to record failed (${got}): ${err}")
endif()
file(READ ${WORK}/recorded/run.txt recorded)
if(recorded MATCHES "arg --(data-dir|screenshot|record)")
    set(failures "${failures}\nthe recording wrote down a file or folder of the user's:\n${recorded}")
endif()

# The same recording with a line planted after its options.
string(FIND "${recorded}" "\nseed " at)
string(SUBSTRING "${recorded}" 0 ${at} options)
string(SUBSTRING "${recorded}" ${at} -1 rest)
set(planted
    "data-dir|arg --data-dir\narg ${WORK}/victim|not --data-dir"
    "data-dir-glued|arg --data-dir=${WORK}/victim|not --data-dir"
    "screenshot|arg --screenshot\narg ${WORK}/victim/notes.txt|not --screenshot"
    "resources|arg --resources\narg ${WORK}/victim|not --resources"
    "record|arg --record\narg ${WORK}/victim/notes.txt|not --record"
    "replay|arg --replay\narg ${WORK}/recorded/run.txt|not --replay"
    "time-arg|arg --time\narg 9223372036854775807|bad value for --time: \"9223372036854775807\"")
set(names "")
foreach(plant ${planted})
    string(REPLACE "|" ";" parts "${plant}")
    list(GET parts 0 name)
    list(GET parts 1 line)
    list(GET parts 2 message_${name})
    list(APPEND names ${name})
    file(WRITE ${WORK}/recorded/${name}.txt "${options}\n${line}${rest}")
endforeach()
string(REGEX REPLACE "\ntime [0-9]+\n" "\ntime 9223372036854775807\n" clock "${recorded}")
file(WRITE ${WORK}/recorded/clock.txt "${clock}")
string(REGEX REPLACE "\nsteps [0-9]+\n" "\nsteps 2147483647\n" steps "${recorded}")
file(WRITE ${WORK}/recorded/steps.txt "${steps}")

snapshot(before)
foreach(name ${names})
    set(file ${WORK}/recorded/${name}.txt)
    replay(${name} 1 "^coincascade: ${file}: (a recording may carry only what shapes the game, )?${message_${name}}[^\n]*\n$"
           ${file} ARGS --headless)
endforeach()
replay(clock 1 "^coincascade: ${WORK}/recorded/clock.txt line [0-9]+: a clock out of range \\(expected seconds since 1970, 0\\.\\.253402300799\\)\n$"
       ${WORK}/recorded/clock.txt ARGS --headless)
replay(steps 1 "^coincascade: ${WORK}/recorded/steps.txt line [0-9]+: more steps than a recording may hold[^\n]*\n$"
       ${WORK}/recorded/steps.txt ARGS --headless)
# The recording itself replays, headless and in a window, in a folder of its own that it removes.
set(temporary "summary: settings ${WORK}/tmp/coincascade-[^/\n]*/settings.db \\(temporary, removed at exit\\)")
replay(replayed 0 "summary: 40 frames[^\n]*screen ResultLayer.*${temporary}" ${WORK}/recorded/run.txt ARGS --headless)
replay(replayed-in-a-window 0 "summary: 40 frames.*${temporary}" ${WORK}/recorded/run.txt ENV SDL_VIDEODRIVER=offscreen)
# ... and only as far as the user's own --frames.
replay(bounded 0 "summary: 12 frames" ${WORK}/recorded/run.txt ARGS --headless --frames 12)
snapshot(after)
if(NOT before STREQUAL after)
    file(WRITE ${WORK}/before.txt "${before}")
    file(WRITE ${WORK}/after.txt "${after}")
    set(failures "${failures}\nthe replays changed the folders: diff ${WORK}/before.txt ${WORK}/after.txt")
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
