# The android/ check on copies of the tree, each with one drift: the check must fail naming it.
# The unchanged copy must pass.
#   cmake -DROOT=<tree> -DHOST_CLASS=... -DPACKAGE_ID=... -DEXPORTS=... -DWORK=<scratch> -P AndroidLayerTest.cmake
cmake_policy(VERSION 3.20)

set(java android/app/src/main/java/${HOST_CLASS}.java)
string(REGEX REPLACE "^[^,]*," "" fewer_exports "${EXPORTS}")
# file|text|replacement|what the failure must name (no semicolons: the cases are a list); file
# "EXPORTS" drops the first exported name.
set(cases
    "none|||"
    "${java}|void finishMovieAd()|void finishMovieAds()|finishMovieAd"
    "${java}|setNoMoreLogin(boolean value)|setNoMoreLogin(int value)|setNoMoreLogin=\\(I\\)V"
    "${java}|sendScore(int mode, int score)|sendScore(int mode, float score)|sendScore=\\(IF\\)V"
    "${java}|extends SDLActivity|extends Activity|extending SDLActivity"
    "app/bridge/HostMethods.h|    // AppPlatform|    static constexpr HostMethod rateApp{\"rateApp\", kVoid}\n    // AppPlatform|rateApp"
    "app/NativeEntryPoints.cpp|HOST_NATIVE(void, finishMovieAd)|HOST_NATIVE(jboolean, finishMovieAd)|finishMovieAd=\\(\\)Z"
    "EXPORTS|||exports"
    "android/app/build.gradle|path file('../../CMakeLists.txt')|path file('../CMakeLists.txt')|CMake entry"
    "android/app/build.gradle|'arm64-v8a', 'armeabi-v7a'|'arm64-v8a'|armeabi-v7a"
    "android/app/build.gradle|'-DPHONE_BUILD=ON',|'-DPHONE_BUILD=OFF',|PHONE_BUILD"
    "android/app/src/main/AndroidManifest.xml|android:name=\"com.|android:name=\"org.|AndroidManifest"
    "android/README.md|void nativeInit()|void nativeInit(int x)|README.md does not quote: public static native void nativeInit"
)
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 from)
    list(GET parts 2 to)
    list(GET parts 3 named)
    set(tree ${WORK}/case${index})
    math(EXPR index "${index} + 1")
    file(REMOVE_RECURSE ${tree})
    file(COPY ${ROOT}/android DESTINATION ${tree} PATTERN deps EXCLUDE PATTERN build EXCLUDE PATTERN .cxx EXCLUDE
                                                   PATTERN .gradle EXCLUDE)
    file(COPY ${ROOT}/app/NativeEntryPoints.cpp DESTINATION ${tree}/app)
    file(COPY ${ROOT}/app/bridge/HostMethods.h DESTINATION ${tree}/app/bridge)
    file(COPY ${ROOT}/CMakeLists.txt DESTINATION ${tree})
    set(exports "${EXPORTS}")
    if(file STREQUAL "EXPORTS")
        set(exports "${fewer_exports}")
    elseif(NOT file STREQUAL "none")
        file(READ ${tree}/${file} text)
        string(FIND "${text}" "${from}" at)
        if(at LESS 0)
            list(APPEND failures "case ${index}: ${file} holds no \"${from}\" to change")
            continue()
        endif()
        string(REPLACE "${from}" "${to}" text "${text}")
        file(WRITE ${tree}/${file} "${text}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DHOST_CLASS=${HOST_CLASS} -DPACKAGE_ID=${PACKAGE_ID}
                            -DEXPORTS=${exports} -P ${CMAKE_CURRENT_LIST_DIR}/AndroidLayer.cmake
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(file STREQUAL "none")
        if(NOT status EQUAL 0)
            list(APPEND failures "the unchanged copy failed:\n${err}")
        endif()
    elseif(status EQUAL 0)
        list(APPEND failures "passed with ${file}: \"${from}\" made \"${to}\"")
    elseif(NOT err MATCHES "${named}")
        list(APPEND failures "${file}: \"${to}\" not named (${named}):\n${err}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
list(LENGTH cases count)
math(EXPR count "${count} - 1")
message(STATUS "the android/ check passed the unchanged copy and caught each of ${count} drifts")
