# What the scans over the game's sources share (LayerIncludes.cmake, FileOpens.cmake).

# The game sources under root, relative to it, sorted: every layer's headers and sources.
function(game_sources root out_var)
    file(GLOB_RECURSE sources RELATIVE ${root}
         ${root}/engine/*.h ${root}/engine/*.cpp ${root}/app/*.h ${root}/app/*.cpp
         ${root}/services/*.h ${root}/services/*.cpp ${root}/screens/*.h ${root}/screens/*.cpp
         ${root}/puzzle/*.h ${root}/puzzle/*.cpp ${root}/action/*.h ${root}/action/*.cpp
         ${root}/bots/*.h ${root}/bots/*.cpp
         ${root}/desktop/*.h ${root}/desktop/*.cpp)
    list(SORT sources)
    set(${out_var} "${sources}" PARENT_SCOPE)
endfunction()

# A scan run as a program: one line per problem, then failure with `summary`.
function(finish_scan problems summary)
    if(problems)
        list(JOIN problems "\n" text)
        message("${text}")
        message(FATAL_ERROR "${summary}")
    endif()
endfunction()

# Runs the scan `script` as a program on `tree`, which holds one fault: it must fail, its output
# must match `named` and must not match `unnamed`. Appends what went wrong to failures_var.
function(check_scan_program script tree named unnamed failures_var)
    set(failures ${${failures_var}})
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${script}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(status EQUAL 0)
        list(APPEND failures "the scan passed a tree with a fault in it")
    endif()
    if(NOT err MATCHES "${named}")
        list(APPEND failures "the scan did not name the fault:\n${err}")
    endif()
    if(err MATCHES "${unnamed}")
        list(APPEND failures "the scan reported what is right:\n${err}")
    endif()
    set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()
