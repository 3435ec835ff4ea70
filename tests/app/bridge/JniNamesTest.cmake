# Checks jni_mangle against names worked out by hand from JNI's rule.
include(${CMAKE_CURRENT_LIST_DIR}/../../../app/bridge/JniNames.cmake)

set(cases
    "com/example/coincascade/AppActivity=com_example_coincascade_AppActivity"
    "org/my_app/Host=org_my_1app_Host"
    "Top=Top"
    "p/Ünï=p__000dcn_000ef"
    "x/a😀b=x_a_0d83d_0de00b"
    "a$b=a_00024b"
)
set(failures 0)
foreach(entry IN LISTS cases)
    string(FIND "${entry}" "=" split)
    string(SUBSTRING "${entry}" 0 ${split} input)
    math(EXPR rest "${split} + 1")
    string(SUBSTRING "${entry}" ${rest} -1 expected)
    jni_mangle(actual "${input}")
    if(NOT actual STREQUAL expected)
        message(SEND_ERROR "jni_mangle(${input}) gave ${actual}, expected ${expected}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} JNI names wrong")
endif()
