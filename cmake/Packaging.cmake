# Installing Quindle as a desktop program: the program, its desktop entry, its icon in the
# hicolor theme and its AppStream metainfo; and the Debian package made of them.
include(GNUInstallDirs)

install(TARGETS quindle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
set(QUINDLE_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/${QUINDLE_APP_ID}.desktop)
set(QUINDLE_METAINFO ${PROJECT_BINARY_DIR}/${QUINDLE_APP_ID}.metainfo.xml)
configure_file(${desktop_dir}/quindle.desktop.in ${QUINDLE_DESKTOP_ENTRY} @ONLY)
configure_file(${desktop_dir}/quindle.metainfo.xml.in ${QUINDLE_METAINFO} @ONLY)
install(FILES ${QUINDLE_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUINDLE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in every size drawn, named after the program's id as the desktop entry asks.
file(GLOB icon_sizes RELATIVE ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
    ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/*)
foreach(size IN LISTS icon_sizes)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}/apps/quindle.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
        RENAME ${QUINDLE_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quindle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quindle developers")
set(CPACK_PACKAGE_CONTACT "The Quindle developers <quindle@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Fifteen numbered tiles and a gap: mix them, slide them back into order and see how long it took.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUINDLE_HOME_PAGE})
# The libraries the program links come from dpkg-shlibdeps; the texts' typeface, which the
# program loads from Wine's font directory, is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wine)
include(CPack)
