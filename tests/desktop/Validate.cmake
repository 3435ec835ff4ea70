# Runs a validator on one file; a missing validator is reported as a skip, any complaint fails.
#   cmake "-DTOOL=<program;args...>" -DFILE=<file> -P Validate.cmake
list(GET TOOL 0 program)
if(NOT program OR program MATCHES "-NOTFOUND$")
    message("validator not installed: ${TOOL}")
    return()
endif()
execute_process(COMMAND ${TOOL} ${FILE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FILE} does not validate (${status}):\n${out}${err}")
endif()
message("${FILE} validates\n${out}${err}")
