# Toolchain file for an ARM Linux build with Debian's cross compiler against a sysroot of Debian's
# own packages for that processor (tools/cross.sh makes one and passes these three):
#   GAME_CROSS_TRIPLE    aarch64-linux-gnu or arm-linux-gnueabihf
#   GAME_CROSS_SYSROOT   the unpacked packages
#   GAME_CROSS_EMULATOR  qemu-aarch64 or qemu-arm: runs the tests (and the test discovery)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GAME_CROSS_TRIPLE GAME_CROSS_SYSROOT GAME_CROSS_EMULATOR)
if(NOT GAME_CROSS_TRIPLE OR NOT GAME_CROSS_SYSROOT)
    message(FATAL_ERROR "CrossLinux.cmake needs GAME_CROSS_TRIPLE and GAME_CROSS_SYSROOT")
endif()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${GAME_CROSS_TRIPLE})
set(CMAKE_C_COMPILER ${GAME_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GAME_CROSS_TRIPLE}-g++)
set(CMAKE_SYSROOT ${GAME_CROSS_SYSROOT})
# The target's own C++ library headers, from its libstdc++ package in the sysroot: the cross
# compiler looks for them under a folder the target's packages do not use.
set(cxx_headers ${GAME_CROSS_SYSROOT}/usr/include/c++/12)
if(EXISTS ${cxx_headers})
    set(CMAKE_CXX_FLAGS_INIT "-isystem ${cxx_headers} -isystem ${GAME_CROSS_SYSROOT}/usr/include/${GAME_CROSS_TRIPLE}/c++/12")
endif()
# 32-bit ARM's compiler notes every standard container of a small struct passed by value, whose
# calling convention changed in GCC 7.1; everything here is built by the one compiler.
if(GAME_CROSS_TRIPLE MATCHES "^arm-")
    string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
endif()

# Programs (Python, javac, the validators) are the host's; libraries, headers and packages the
# sysroot's.
set(CMAKE_FIND_ROOT_PATH ${GAME_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${GAME_CROSS_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${GAME_CROSS_SYSROOT}/usr/lib/${GAME_CROSS_TRIPLE}/pkgconfig:${GAME_CROSS_SYSROOT}/usr/share/pkgconfig")

# The JNI headers and libjvm are the target's JDK's (its javac would not run here: the host's
# compiles the tests' Java classes, which are the same on every processor).
file(GLOB jdks LIST_DIRECTORIES true ${GAME_CROSS_SYSROOT}/usr/lib/jvm/java-*-openjdk-*)
set(jdk "")
foreach(dir IN LISTS jdks)
    if(IS_DIRECTORY ${dir} AND NOT IS_SYMLINK ${dir})
        set(jdk ${dir})
    endif()
endforeach()
if(jdk)
    set(JAVA_INCLUDE_PATH ${jdk}/include CACHE PATH "")
    set(JAVA_INCLUDE_PATH2 ${jdk}/include/linux CACHE PATH "")
    set(JAVA_AWT_INCLUDE_PATH ${jdk}/include CACHE PATH "")
    set(JAVA_JVM_LIBRARY ${jdk}/lib/server/libjvm.so CACHE FILEPATH "")
endif()

# The ARM programs run under qemu-user, their loader and libraries taken from the sysroot. qemu
# looks a path up in the sysroot for open and stat but not for statx, which 32-bit ARM's loader
# uses on a run path's folder (the JVM's, the one library not in a standard folder): that folder
# is named by its real path as well.
if(GAME_CROSS_EMULATOR)
    # GAME_TEST_EMULATOR lets a test that cannot hold under the emulator skip there alone.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${GAME_CROSS_EMULATOR} -L ${GAME_CROSS_SYSROOT}
                                      -E GAME_TEST_EMULATOR=${GAME_CROSS_EMULATOR})
    if(jdk)
        list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E LD_LIBRARY_PATH=${jdk}/lib/server)
    endif()
    # Under 32-bit qemu, the code Mesa's llvmpipe compiles at run time draws wrong pixels (nine-slice
    # edges, tints, scaled pictures) where Mesa's softpipe, which compiles nothing, draws what x86-64
    # and ARM64 draw. The game's own code is the same either way; only the emulated GL changes.
    if(GAME_CROSS_EMULATOR MATCHES "qemu-arm$")
        list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E GALLIUM_DRIVER=softpipe)
    endif()
endif()
