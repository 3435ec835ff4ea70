# What `cmake --install` puts under the prefix, and the CPack archive (TGZ) holding the same:
#   bin/coincascade                                   the player
#   share/coincascade/                                the game data (the player looks here, beside bin/)
#   share/applications/<package id>.desktop           the desktop entry
#   share/metainfo/<package id>.metainfo.xml          the AppStream description
#   share/icons/hicolor/<size>/apps/<package id>.png  the game's icon (and scalable/ as SVG)
include(GNUInstallDirs)

set(GAME_RELEASE_DATE "2026-12-24" CACHE STRING "Date of this version's release (YYYY-MM-DD), for the AppStream file")
configure_file(${PROJECT_SOURCE_DIR}/desktop/install/coincascade.desktop.in
               ${PROJECT_BINARY_DIR}/install/${GAME_APP_PACKAGE_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/desktop/install/coincascade.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/install/${GAME_APP_PACKAGE_ID}.metainfo.xml @ONLY)

install(TARGETS coincascade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coincascade)
install(FILES ${PROJECT_BINARY_DIR}/install/${GAME_APP_PACKAGE_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/install/${GAME_APP_PACKAGE_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${GAME_APP_PACKAGE_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${GAME_APP_PACKAGE_ID}.svg)

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME coincascade)
set(CPACK_PACKAGE_VENDOR "Coin Cascade developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Coin Cascade, the desktop player")
set(CPACK_PACKAGE_FILE_NAME coincascade-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
