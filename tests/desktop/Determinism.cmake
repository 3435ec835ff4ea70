# Replays a recorded run (determinism/NAME.rec) and compares what it showed with NAME.expected,
# made on x86-64: the hash of the scene's state every 60th frame, the round's summary line and
# the settings store's values at the end. Every processor must give the same bits.
#   cmake -DPLAYER=<coincascade> -DCASE=<folder>/NAME -DWORK=<scratch folder> [-DUPDATE=ON] -P Determinism.cmake
# With UPDATE the run's lines become NAME.expected (only ever on x86-64).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# What is compared is the scene, not its pixels: SDL's software renderer draws it, cheaper than
# Mesa's under an emulator.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
                        ${PLAYER} --replay ${CASE}.rec --trace 60
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the replay failed (${status}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "(trace: |summary: round |summary: stage )[^\n]*" lines "${out}")
list(JOIN lines "\n" got)
string(APPEND got "\n")
if(UPDATE)
    file(WRITE ${CASE}.expected "${got}")
    return()
endif()
file(READ ${CASE}.expected want)
string(REGEX MATCHALL "trace: frame " frames "${want}")
list(LENGTH frames count)
if(count LESS 5)
    message(FATAL_ERROR "${CASE}.expected holds ${count} frame hashes; make it again with -DUPDATE=ON")
endif()
if(NOT got STREQUAL want)
    file(WRITE ${WORK}/got.txt "${got}")
    execute_process(COMMAND diff -u ${CASE}.expected ${WORK}/got.txt OUTPUT_VARIABLE diff)
    message(FATAL_ERROR "the replay of ${CASE}.rec differs from the x86-64 run:\n${diff}")
endif()
