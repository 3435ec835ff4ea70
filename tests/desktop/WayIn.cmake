# A first launch on a clean data folder, headless, walking the way in: each run gives the screen
# its summary must end on and patterns its output must (or must not) hold, in order.
#   cmake -DPLAYER=<coincascade> -DWORK=<scratch folder> -P WayIn.cmake
# On the 640 x 960 frame the consent dialog's "Agree" is at (320, 320) and the title's start button
# at (160, 207) (the banner takes the bottom 77 points).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(failures "")
# walk(<name> <screen> <must match> <must not match> ARGS args...)
function(walk name screen pattern absent)
    cmake_parse_arguments(PARSE_ARGV 4 walk "" "" "ARGS")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy ${PLAYER} --headless --size 640x960
                            --data-dir ${WORK}/${name} ${walk_ARGS}
                    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT got EQUAL 0 OR NOT out MATCHES "${pattern}" OR NOT out MATCHES "summary: [0-9]+ frames [^\n]*, screen ${screen},"
       OR (NOT absent STREQUAL "" AND out MATCHES "${absent}"))
        set(failures "${failures}\n${name}: exit ${got}, expected screen ${screen}, output:\n${out}${err}" PARENT_SCOPE)
    endif()
endfunction()

# Inside the consent region: the consent dialog, "Agree", the title, start, the main menu.
walk(consent MenuLayer "host: ad consent given\nhost: ads started \\(doAtFirst\\)" ""
     ARGS --country DE --tap 320,320@15 --tap 160,207@60 --frames 100)
# Without "Agree" the game never starts.
walk(no-consent DefaultLayer "summary" "ads started" ARGS --country DE --frames 200)
# Outside it: no dialog, the title, start, the main menu.
walk(outside MenuLayer "host: ads started \\(doAtFirst\\)" "consent" ARGS --country JP --tap 160,207@30 --frames 70)
# Where the platform asks for tracking permission, the first launch shows the tracking screen.
walk(tracking TrackingLayer "host: ads started" "" ARGS --country JP --platform ios --frames 40)

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
