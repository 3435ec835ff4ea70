# What the scans over the game's sources share (LayerIncludes.cmake, FileOpens.cmake, LogLines.cmake).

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

# Appends to out_var one line "<source>:<line>: <what>: <code>" for each line of code (comments
# taken off) in the game sources under root that matches one of the regular expressions in the
# list `patterns`. Sources named in the list `excepted` are skipped, and so is every source under
# an entry ending in a slash.
function(scan_lines root excepted patterns what out_var)
    set(problems "")
    game_sources(${root} sources)
    foreach(source IN LISTS sources)
        set(skip OFF)
        foreach(entry IN LISTS excepted)
            if(source STREQUAL entry OR (entry MATCHES "/$" AND source MATCHES "^${entry}"))
                set(skip ON)
            endif()
        endforeach()
        if(skip)
            continue()
        endif()
        # One list item a line: the characters a CMake list splits on or groups by go first.
        file(READ ${root}/${source} text)
        string(REGEX REPLACE "[][;]" "," text "${text}")
        string(REPLACE "\n" ";" lines "${text}")
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            string(REGEX REPLACE "//.*$" "" code "${line}")
            foreach(pattern IN LISTS patterns)
                if(code MATCHES "${pattern}")
                    string(STRIP "${code}" shown)
                    list(APPEND problems "${source}:${number}: ${what}: ${shown}")
                    break()
                endif()
            endforeach()
        endforeach()
    endforeach()
    set(${out_var} "${problems}" PARENT_SCOPE)
endfunction()

# A scan run as a program: one line per problem, then failure with `summary`.
function(finish_scan problems summary)
    if(problems)
        list(JOIN problems "\n" text)
        message("${text}")
        message(FATAL_ERROR "${summary}")
    endif()
endfunction()

# Runs the scan function `scan` (called as scan(<tree> <out_var>)) on a tree under `work` of one
# source, engine/render/Some.cpp, for each case of `cases`, "<line of code>|wrong" (the scan must
# report it) or "<line of code>|ok" (it must not). Appends to failures_var each case it got wrong.
function(check_scan_cases scan work cases failures_var)
    set(failures ${${failures_var}})
    set(index 0)
    foreach(case IN LISTS cases)
        string(REGEX REPLACE "^(.*)\\|(wrong|ok)$" "\\1" code "${case}")
        string(REGEX REPLACE "^(.*)\\|(wrong|ok)$" "\\2" expected "${case}")
        set(tree ${work}/case${index})
        math(EXPR index "${index} + 1")
        file(REMOVE_RECURSE ${tree})
        file(WRITE ${tree}/engine/render/Some.cpp "#include <string>\n${code};\n")
        cmake_language(CALL ${scan} ${tree} problems)
        if(expected STREQUAL "wrong" AND NOT problems)
            list(APPEND failures "not reported: ${code}")
        elseif(expected STREQUAL "ok" AND problems)
            list(APPEND failures "reported: ${code}")
        endif()
    endforeach()
    set(${failures_var} "${failures}" PARENT_SCOPE)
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
