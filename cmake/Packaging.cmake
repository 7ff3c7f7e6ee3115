# Installing Quindle as a desktop program: the program where Debian keeps games, its desktop
# entry, its icon in the hicolor theme, its AppStream metainfo, its manual page, copyright and
# changelog; and the Debian package made of them.
include(GNUInstallDirs)

# The folders an install makes are 0755 whatever the umask, as the files' modes are already:
# 0644, the program 0755.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(games_dir games)
install(TARGETS quindle RUNTIME DESTINATION ${games_dir})
# A stripped program keeps no compiler notes either.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${games_dir}/quindle\" COMMAND_ERROR_IS_FATAL ANY)
endif()")

# The desktop entry names the program by its full path, which is known only when installing:
# the package installs under /usr, cmake --install under its own prefix.
set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
set(QUINDLE_PROGRAM "\${CMAKE_INSTALL_PREFIX}/${games_dir}/quindle")
set(QUINDLE_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/${QUINDLE_APP_ID}.desktop)
set(QUINDLE_METAINFO ${PROJECT_BINARY_DIR}/${QUINDLE_APP_ID}.metainfo.xml)
configure_file(${desktop_dir}/quindle.desktop.in ${QUINDLE_DESKTOP_ENTRY}.in @ONLY)
# The metainfo's screenshot, resources/screenshots/quindle.png, is published under the home page.
string(REGEX REPLACE "/+$" "" home_page "${QUINDLE_HOME_PAGE}")
set(QUINDLE_SCREENSHOT "${home_page}/screenshots/quindle.png")
configure_file(${desktop_dir}/quindle.metainfo.xml.in ${QUINDLE_METAINFO} @ONLY)
install(CODE "configure_file(\"${QUINDLE_DESKTOP_ENTRY}.in\" \"${QUINDLE_DESKTOP_ENTRY}\")")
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

# The manual page and the changelog, compressed as Debian wants them: at the highest level,
# without the name or time of the file, so the result depends only on the text.
set(doc_dir ${PROJECT_SOURCE_DIR}/resources/doc)
set(compressed)
foreach(file IN ITEMS quindle.6 changelog)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${file}.gz
        COMMAND gzip -9nc ${doc_dir}/${file} > ${PROJECT_BINARY_DIR}/${file}.gz
        DEPENDS ${doc_dir}/${file}
        VERBATIM)
    list(APPEND compressed ${PROJECT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(quindle_doc ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/quindle.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${doc_dir}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quindle)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quindle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quindle developers")
set(CPACK_PACKAGE_CONTACT "The Quindle developers <quindle@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quindle is the 4 x 4 sliding-tile puzzle: fifteen numbered tiles and one
gap. Press Start to mix the tiles, then click a tile beside the gap to slide
it in. Put the numbers back in order, 1 to 15 row by row with the gap at the
bottom right, and the game tells you how long it took from your first click.
Only one copy runs on a desktop: starting it again brings the running game to
the front.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUINDLE_HOME_PAGE})
# The libraries the program links come from dpkg-shlibdeps. Named here: the typeface, which the
# program loads from Wine's font directory, and Qt's X11 platform plugin, without which Qt
# cannot open a window (Qt's GUI library only recommends it). The Wayland plugin is optional:
# without it the program runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# Every time in the package is the source's own: the last commit's, or the changelog's where
# there is no git; a SOURCE_DATE_EPOCH already set is kept. Read when the package is made.
set(CPACK_QUINDLE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/SourceDate.cmake)
# The modes of the package's own members, which cpack takes from the umask.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageModes.cmake)
include(CPack)
