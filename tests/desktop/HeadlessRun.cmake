# Runs the desktop player headless for 30 frames and checks what it leaves behind: exit status 0,
# the host's action lines and the summary on stdout, a PNG of the asked size, and the settings store.
#   cmake -DPLAYER=<coincascade> -DWORK=<scratch folder> -P HeadlessRun.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
    COMMAND ${PLAYER} --headless --frames 30 --size 320x568 --screenshot ${WORK}/shot.png
            --data-dir ${WORK}/data --seed 1 --time 1700000000 --ad banner@0
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "player exited with ${status}\n${out}\n${err}")
endif()
foreach(expected "host: banner shown" "summary: 30 frames")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no \"${expected}\" in the output:\n${out}")
    endif()
endforeach()
if(NOT EXISTS ${WORK}/data/settings.db)
    message(FATAL_ERROR "no settings store in ${WORK}/data")
endif()
# PNG signature, then the IHDR chunk: width and height as 32-bit big-endian numbers.
file(READ ${WORK}/shot.png head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
string(SUBSTRING "${head}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "0000014000000238")
    message(FATAL_ERROR "shot.png is not a 320x568 PNG: ${head}")
endif()
