# A phone's configure (ANDROID set, as the NDK's toolchain sets it) with PHONE_DEPS searches
# PHONE_DEPS/<ABI> alone: without that prefix it stops and names it, and from a prefix holding
# every pkg-config file of this machine but PhysicsFS's it stops on PhysicsFS, which this machine
# has.
#   cmake -DROOT=<tree> -DWORK=<scratch> -DGENERATOR=<generator> -P PhoneDeps.cmake
cmake_policy(VERSION 3.20)

set(failures "")
function(configure deps out_var)
    file(REMOVE_RECURSE ${WORK}/build)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${ROOT} -B ${WORK}/build -G ${GENERATOR} -DANDROID=ON
                            -DANDROID_ABI=test-abi -DPHONE_DEPS=${deps}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${out_var} "${status}\n${out}\n${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK}/deps)
configure(${WORK}/deps result)
# CMake wraps the message's lines: the folder is not matched whole.
if(result MATCHES "^0\n" OR NOT result MATCHES "No libraries for test-abi in")
    list(APPEND failures "a missing prefix was not named:\n${result}")
endif()

execute_process(COMMAND pkg-config --variable pc_path pkg-config OUTPUT_VARIABLE pc_path
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT pc_path)
    message(FATAL_ERROR "pkg-config gives no search path")
endif()
string(REPLACE ":" ";" pc_dirs "${pc_path}")
set(prefix_pc ${WORK}/deps/test-abi/lib/pkgconfig)
file(MAKE_DIRECTORY ${prefix_pc})
set(linked 0)
foreach(dir IN LISTS pc_dirs)
    file(GLOB pcs ${dir}/*.pc)
    foreach(pc IN LISTS pcs)
        get_filename_component(name ${pc} NAME)
        if(NOT name STREQUAL "physfs.pc" AND NOT EXISTS ${prefix_pc}/${name})
            file(CREATE_LINK ${pc} ${prefix_pc}/${name} SYMBOLIC)
            math(EXPR linked "${linked} + 1")
        endif()
    endforeach()
endforeach()
if(linked LESS 10)
    list(APPEND failures "only ${linked} pkg-config files found in ${pc_path}")
endif()
configure(${WORK}/deps result)
if(result MATCHES "^0\n" OR NOT result MATCHES "physfs")
    list(APPEND failures "a prefix without PhysicsFS did not stop on it:\n${result}")
elseif(result MATCHES "No libraries for")
    list(APPEND failures "a prefix with pkg-config files was taken for missing:\n${result}")
endif()
if(result MATCHES "Checking for module 'sdl2'\n[^\n]*not found")
    list(APPEND failures "SDL2's pkg-config file in the prefix was not read:\n${result}")
endif()

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "the phone's configure searched PHONE_DEPS alone")
