# A screen laid out again when the frame changes shape under it must look exactly as the same
# screen opened at that shape: each case runs the player headless at one size with --resize to
# another, then opens the screen at the second size, and the two last frames must be the same
# bytes. A screen built again at the resize starts its animations again there, so its launch runs
# as many frames as came after the (last) resize; a screen laid out in place plays on, so its
# launch runs as many frames in all.
#   cmake -DPLAYER=<coincascade> -DWORK=<scratch folder> -P Relayout.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures "")
set(common --headless --seed 3 --time 1800000000)

# A store with the first run's coins, for choosing items (the startup grants them).
execute_process(COMMAND ${PLAYER} ${common} --scene startup --country US --frames 60 --data-dir ${WORK}/coins
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the startup run for the coins exited with ${status}")
endif()

# compare(NAME KIND FRAMES SIZE RESIZES [ARGS ...] [FIRST ...] [LAUNCH ...]): KIND is REBUILT or
# IN_PLACE; RESIZES a list of WxH@F; ARGS go to both runs, FIRST to the resized run only and
# LAUNCH to the launch only (inputs placed for each run's own layout).
function(compare name kind frames size resizes)
    cmake_parse_arguments(PARSE_ARGV 5 arg "" "" "ARGS;FIRST;LAUNCH")
    set(resize_args "")
    set(last 0)
    set(final ${size})
    foreach(step IN LISTS resizes)
        list(APPEND resize_args --resize ${step})
        string(REGEX REPLACE "^(.*)@([0-9]+)$" "\\1;\\2" parts "${step}")
        list(GET parts 0 final)
        list(GET parts 1 last)
    endforeach()
    set(launch_frames ${frames})
    if(kind STREQUAL "REBUILT")
        math(EXPR launch_frames "${frames} - ${last}")
    endif()
    execute_process(
        COMMAND ${PLAYER} ${common} ${arg_ARGS} ${arg_FIRST} --size ${size} ${resize_args} --frames ${frames}
                --screenshot ${WORK}/${name}-resized.png
        RESULT_VARIABLE first OUTPUT_VARIABLE out ERROR_VARIABLE err)
    execute_process(
        COMMAND ${PLAYER} ${common} ${arg_ARGS} ${arg_LAUNCH} --size ${final} --frames ${launch_frames}
                --screenshot ${WORK}/${name}-opened.png
        RESULT_VARIABLE second OUTPUT_QUIET ERROR_QUIET)
    if(NOT first EQUAL 0 OR NOT second EQUAL 0)
        set(failures "${failures}\n${name}: exit ${first} and ${second}\n${out}${err}" PARENT_SCOPE)
        return()
    endif()
    string(REGEX MATCH "frame ${final} px" shaped "${out}")
    file(SHA256 ${WORK}/${name}-resized.png a)
    file(SHA256 ${WORK}/${name}-opened.png b)
    if(NOT shaped)
        set(failures "${failures}\n${name}: the frame did not become ${final}" PARENT_SCOPE)
    elseif(NOT a STREQUAL b)
        set(failures
            "${failures}\n${name}: ${WORK}/${name}-resized.png differs from ${WORK}/${name}-opened.png"
            PARENT_SCOPE)
    endif()
endfunction()

# Built again with the same arguments and what the player chose there.
compare(title-shorter REBUILT 240 640x1252 640x960@60 ARGS --scene title --lang en)
compare(title-back-again REBUILT 300 640x1252 "640x960@60;640x1252@120" ARGS --scene title --lang ja)
compare(menu-taller REBUILT 240 640x960 640x1252@60 ARGS --scene menu --lang ja)
compare(other-games-square REBUILT 240 640x1136 900x900@60 ARGS --scene menu --menu-mode 4 --lang en)
compare(settings-wide REBUILT 240 640x1252 1280x720@60 ARGS --scene menu --menu-mode 5 --lang ja)
compare(items-chosen REBUILT 240 640x1252 640x960@60 ARGS --scene items --lang en --data-dir ${WORK}/coins
        FIRST --tap 255,762@10 LAUNCH --tap 255,616@10)
compare(resume-panel REBUILT 240 640x960 640x1252@60 ARGS --scene resume --lang ja)
compare(stages-square REBUILT 240 640x1252 900x900@60 ARGS --scene stages --lang en)
compare(share-taller REBUILT 240 640x960 640x1252@60 ARGS --scene share --lang ja)
compare(tracking-first REBUILT 240 640x960 640x1252@60 ARGS --scene tracking-startup --lang en)
# Laid out in place, playing on.
# Its consent dialog waits for an answer (a country that asks for it), laid out again too.
compare(startup-consent IN_PLACE 240 640x1252 640x960@30 ARGS --scene startup --country DE --lang en)
compare(round-played IN_PLACE 600 640x1252 640x960@300 ARGS --scene puzzle --bot greedy --lang ja)
compare(round-taller IN_PLACE 600 640x960 640x1252@300 ARGS --scene puzzle --bot greedy --lang en)
compare(pause-wide IN_PLACE 240 640x1136 1280x720@60 ARGS --scene pause --lang en)
compare(stage-intro IN_PLACE 240 640x1252 640x960@60 ARGS --scene action --stage 3 --lang ja)
compare(stage-intro-taller IN_PLACE 240 640x960 640x1252@60 ARGS --scene action --stage 12 --lang en)
compare(result-counting IN_PLACE 30 640x1252 640x960@10
        ARGS --scene result --score 1234 --coins 300 --combo 12 --lang en)
compare(stage-result-counting IN_PLACE 30 640x960 640x1252@10
        ARGS --scene action-result --stage 2 --coins 40 --lang ja)

if(failures)
    message(FATAL_ERROR "a screen laid out again differs from one opened at that shape:${failures}")
endif()
