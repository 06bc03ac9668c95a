# Installing the game and packaging it.
#
#   <prefix>/bin/kelo                                    the game
#   <prefix>/share/kelo/content/                         scenes, art, audio, translations, data
#   <prefix>/share/kelo/generated-assets/                the configuration asset of the build
#   <prefix>/share/applications/kelo.desktop             the desktop entry
#   <prefix>/share/icons/hicolor/scalable/apps/kelo.svg  its icon (tools/art/icon.py)
#
# The installed kelo finds its content from its own path (apps/kelo/content_location.h), so the
# tree works under any prefix and unpacked into any root. Only the game is installed: the
# tool, the tests and the benchmarks stay in the build. `bash scripts/package.sh` makes the
# Debian package of the same tree with CPack.
include(GNUInstallDirs)

install(TARGETS kelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
# The scripts are the scripted player's test runs, not the game's.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelo/content
        COMPONENT game PATTERN scripts EXCLUDE)
install(DIRECTORY ${PROJECT_BINARY_DIR}/generated-assets/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kelo/generated-assets COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kelo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kelo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)

set(CPACK_PACKAGE_NAME kelo)
set(CPACK_PACKAGE_VENDOR "The Kelo developers")
set(CPACK_PACKAGE_CONTACT "The Kelo developers <kelo@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A card game: rule a city one card at a time")
set(CPACK_PACKAGE_DESCRIPTION "Each turn a character asks a question on a card: drag the card \
to a corner to answer, and watch the city's forces and its law move. Mouse, touch, keyboard \
and game controller.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries kelo links (SDL2 and its image, font and mixer libraries, spdlog, fmt,
# OpenSSL's crypto) become the package's dependencies, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game's type comes from the system through fontconfig: Lato (content/scenes/STYLE.md).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lato")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
