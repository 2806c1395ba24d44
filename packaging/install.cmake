# Install layout (XDG), the desktop entry and icons, and the Debian package.
include(GNUInstallDirs)

set(K9_ICON_SIZES 16 32 48 64 128 256)
set(K9_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

# The icons are drawn from the game's own logo by a tool built with the game.
add_executable(k9_make_icons ${CMAKE_SOURCE_DIR}/tools/make_icons.cpp)
target_compile_options(k9_make_icons PRIVATE ${K9_WARNINGS})
target_link_libraries(k9_make_icons PRIVATE k9_app)
set(K9_ICON_FILES)
foreach(size ${K9_ICON_SIZES})
  list(APPEND K9_ICON_FILES ${K9_ICON_DIR}/${size}x${size}/apps/k9patrol.png)
endforeach()
add_custom_command(OUTPUT ${K9_ICON_FILES}
                   COMMAND k9_make_icons ${K9_ICON_DIR} ${K9_ICON_SIZES}
                   DEPENDS k9_make_icons
                   COMMENT "Drawing the icons from the logo" VERBATIM)
add_custom_target(k9_icons ALL DEPENDS ${K9_ICON_FILES})

install(TARGETS k9patrol RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The whole folder, so files added to assets/ are installed without a change here.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/k9patrol)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/k9patrol.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${K9_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/assets/CREDITS.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

set(CPACK_PACKAGE_NAME k9patrol)
set(CPACK_PACKAGE_VENDOR "The K9 Patrol developers")
set(CPACK_PACKAGE_CONTACT "K9 Patrol developers <k9patrol@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D police dog mission game")
set(CPACK_PACKAGE_DESCRIPTION "A single-player 3D mission game: ride a BMX behind a police dog\n to each checkpoint, then stop the criminals on foot.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links come from dpkg-shlibdeps; Mesa's drivers are
# loaded at run time and not seen by it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgles2, libgl1-mesa-dri")
include(CPack)
