# Runs the desktop player headless with the greedy bot on the puzzle twice with the same seed, and
# once with another: the round line of the summary is there, the same for the same seed.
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
