# A headless run stopped from outside: SIGTERM or SIGINT (through coreutils' timeout) ends it at the
# next frame with its summary, its store closed and its recording finished; SIGKILL leaves a
# recording that replays to the step the run had reached, the same round as a run asked for just
# that many frames.
#   cmake -DPLAYER=<coincascade> -DWORK=<scratch folder> -P StopRun.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
find_program(TIMEOUT timeout REQUIRED)
set(env SDL_AUDIODRIVER=dummy)
set(round --headless --size 320x480 --scene puzzle --mode 0 --bot greedy --seed 7 --time 1700000000)
set(failures "")

# player(<out prefix> <args...>): runs the player; <prefix>_status, <prefix>_out (stdout and stderr).
function(player prefix)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${ARGN}
                    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
    set(${prefix}_status "${got}" PARENT_SCOPE)
    set(${prefix}_out "${out}${err}" PARENT_SCOPE)
endfunction()

function(round_line text out)
    string(REGEX MATCH "summary: round score=[0-9]+ coins=[0-9]+ maxCombo=[0-9]+ timeUp=(yes|no)" line "${text}")
    set(${out} "${line}" PARENT_SCOPE)
endfunction()

foreach(signal TERM INT)
    if(signal STREQUAL "TERM")
        set(status 143)
    else()
        set(status 130)
    endif()
    # A player stopped before its first frame (a busy machine, an emulator) has no round to tell
    # of: it is given longer.
    foreach(wait 2 5 15 40)
        file(REMOVE_RECURSE ${WORK}/${signal} ${WORK}/${signal}.txt)
        player(stopped ${TIMEOUT} --preserve-status -s ${signal} ${wait} ${PLAYER} ${round} --frames 100000000
               --data-dir ${WORK}/${signal} --record ${WORK}/${signal}.txt)
        string(REGEX MATCH "stopped by SIG${signal} after ([0-9]+) frames\n" said "${stopped_out}")
        set(frames "${CMAKE_MATCH_1}")
        if(NOT frames STREQUAL "" AND NOT frames EQUAL 0)
            break()
        endif()
    endforeach()
    round_line("${stopped_out}" line)
    file(READ ${WORK}/${signal}.txt recorded)
    if(NOT stopped_status EQUAL ${status} OR NOT said OR line STREQUAL ""
       OR NOT stopped_out MATCHES "record: ${frames} steps and 0 inputs"
       OR NOT stopped_out MATCHES "summary: ${frames} frames" OR NOT recorded MATCHES "\nend\n$"
       OR EXISTS ${WORK}/${signal}/settings.db-wal OR NOT EXISTS ${WORK}/${signal}/settings.db)
        set(failures "${failures}\nSIG${signal}: exit ${stopped_status} (expected ${status}), wal left: ${WORK}/${signal}, output:\n${stopped_out}")
        continue()
    endif()
    player(replayed ${PLAYER} --replay ${WORK}/${signal}.txt --headless)
    round_line("${replayed_out}" again)
    if(NOT replayed_status EQUAL 0 OR NOT replayed_out MATCHES "summary: ${frames} frames" OR NOT again STREQUAL line)
        set(failures "${failures}\nSIG${signal}'s recording replayed elsewhere than ${frames} frames and ${line}:\n${replayed_out}")
    endif()
endforeach()

# Killed outright: nothing of the player's runs after the signal, yet its recording stands. A
# player that had not yet stepped when it was killed (a slow or busy machine, an emulator) is
# given longer, so the recording holds steps to replay.
foreach(wait 2 5 15 40)
    file(REMOVE_RECURSE ${WORK}/killed ${WORK}/killed.txt)
    player(killed ${TIMEOUT} -s KILL ${wait} ${PLAYER} ${round} --frames 100000000 --data-dir ${WORK}/killed
           --record ${WORK}/killed.txt)
    player(replayed ${PLAYER} --replay ${WORK}/killed.txt --headless)
    string(REGEX MATCH "stops before its end \\(its player was stopped\\): replaying its ([0-9]+) steps" said "${replayed_out}")
    set(steps "${CMAKE_MATCH_1}")
    if(NOT steps STREQUAL "" AND NOT steps EQUAL 0)
        break()
    endif()
endforeach()
if(NOT said OR steps EQUAL 0 OR NOT replayed_status EQUAL 0 OR NOT replayed_out MATCHES "summary: ${steps} frames")
    set(failures "${failures}\nthe killed run's recording (exit ${killed_status}) did not replay:\n${replayed_out}")
else()
    round_line("${replayed_out}" line)
    player(fresh ${PLAYER} ${round} --frames ${steps})
    round_line("${fresh_out}" expected)
    if(line STREQUAL "" OR NOT line STREQUAL expected)
        set(failures "${failures}\nthe killed run's recording replayed to \"${line}\", a run of ${steps} frames plays \"${expected}\"")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
