# Runs the desktop player headless with the greedy bot on the puzzle twice with the same seed, and
# once with another: the round line of the summary is there, the same for the same seed. Then the
# runner bot on an action stage, during the stage and after it.
#   cmake -DPLAYER=<coincascade> -P BotRound.cmake
function(round_line seed out)
    execute_process(
        COMMAND ${PLAYER} --headless --size 320x480 --scene puzzle --mode 0 --seed ${seed} --bot greedy --frames 500
        RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "player exited with ${status}\n${stdout}\n${stderr}")
    endif()
    string(REGEX MATCH "summary: round score=[0-9]+ coins=[0-9]+ maxCombo=[0-9]+ timeUp=no" line "${stdout}")
    if(line STREQUAL "")
        message(FATAL_ERROR "no round line for a round still running in the summary:\n${stdout}")
    endif()
    set(${out} "${line}" PARENT_SCOPE)
endfunction()
round_line(7 first)
round_line(7 again)
round_line(8 other)
if(NOT first STREQUAL again)
    message(FATAL_ERROR "the same seed gave two rounds:\n${first}\n${again}")
endif()
if(first STREQUAL other)
    message(FATAL_ERROR "seeds 7 and 8 gave the same round (the bot or the board ignores the seed):\n${first}")
endif()
if(first MATCHES "score=0 ")
    message(FATAL_ERROR "the bot scored nothing in 500 frames: ${first}")
endif()

# The runner bot on an action stage: the stage line is there while the stage runs, and still
# there (for the stage just played) once the run has gone on to the action result.
foreach(case "300|screen CoinGetLayer|timeOver=no" "2600|screen ResultCoinLayer|timeOver=yes")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 frames)
    list(GET parts 1 screen)
    list(GET parts 2 over)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy ${PLAYER} --headless --size 320x480 --scene action
                --stage 1 --seed 3 --bot runner --frames ${frames}
        RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
    if(NOT status EQUAL 0 OR NOT stdout MATCHES "${screen}" OR NOT stdout MATCHES "\nsummary: stage 1 coins=[0-9]+ ${over}\n")
        message(FATAL_ERROR "after ${frames} frames of stage 1 (exit ${status}), no \"${screen}\" and stage line with ${over}:\n${stdout}")
    endif()
endforeach()
