# Installs the build into a fresh prefix, checks what lands where, runs the installed player
# headless from outside the checkout, and packs the TGZ archive, which must hold the same files.
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DID=<package id> [-DRUN=<emulator>] -P InstallRun.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${err}")
endif()

foreach(file bin/coincascade share/coincascade/Localized_en share/coincascade/Localized_ja
             share/coincascade/tiles.plist share/coincascade/ogg
             share/coincascade/fonts/VL-PGothic-Regular.ttf share/coincascade/fonts/LICENSE
             share/applications/${ID}.desktop share/metainfo/${ID}.metainfo.xml
             share/icons/hicolor/48x48/apps/${ID}.png share/icons/hicolor/256x256/apps/${ID}.png
             share/icons/hicolor/scalable/apps/${ID}.svg)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "the install has no ${file}")
    endif()
endforeach()

# The installed player, started from elsewhere, finds its data beside itself.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
                        ${RUN} ${prefix}/bin/coincascade --headless --frames 30 --size 320x568 --screenshot ${WORK}/shot.png
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "summary: game data ${prefix}/share/coincascade\n" OR NOT EXISTS ${WORK}/shot.png)
    message(FATAL_ERROR "the installed player failed (${status}):\n${out}\n${err}")
endif()
# Its labels are drawn: the font is installed with the rest of the data.
if(err MATCHES "font: ")
    message(FATAL_ERROR "the installed player has no font:\n${err}")
endif()

# The archive holds the install's files, under one top folder.
execute_process(COMMAND cpack -G TGZ -B ${WORK}/package --config ${BUILD}/CPackConfig.cmake
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB archive ${WORK}/package/coincascade-*.tar.gz)
if(NOT status EQUAL 0 OR NOT archive)
    message(FATAL_ERROR "cpack made no archive (${status}):\n${out}\n${err}")
endif()
file(MAKE_DIRECTORY ${WORK}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${archive} WORKING_DIRECTORY ${WORK}/unpacked)
file(GLOB top ${WORK}/unpacked/*)
file(GLOB_RECURSE packed RELATIVE ${top} ${top}/*)
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT packed)
list(SORT installed)
if(NOT packed STREQUAL installed)
    message(FATAL_ERROR "the archive and the install differ:\narchive: ${packed}\ninstall: ${installed}")
endif()
