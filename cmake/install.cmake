# Installation and the Debian package: the binary in bin/, the resource folder as share/lantern-hollow/,
# the desktop entry, hicolor icons, AppStream metainfo and the manual page; `cpack` wraps the same
# install tree into a .deb whose library dependencies dpkg-shlibdeps computes.
include(GNUInstallDirs)

# The desktop and AppStream id; the icon and the desktop file are named after it.
set(LH_APP_ID "org.lanternhollow.LanternHollow" CACHE STRING "Desktop and AppStream id")
# The metainfo's screenshots are published under this address (packaging/screenshots/ holds them).
set(LH_HOMEPAGE "https://lanternhollow.org" CACHE STRING "Home page of the game")

set(LH_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(LH_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS lantern-hollow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The log server is for a studio, not for players: it stays out of the game's install and package
# (its SQLite and PostgreSQL libraries with it) and installs on request with
# `cmake --install build --component server`.
if(TARGET lantern-hollow-server)
  install(TARGETS lantern-hollow-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server EXCLUDE_FROM_ALL)
endif()
# Whatever the build puts in the resource folder is the game's data.
# The raw twins of the atlas pictures (*.px) are ten times the pictures: they speed up a build
# tree's start but stay out of the install and the package; the installed game decodes a picture
# the first time and keeps its twin in the user's cache folder (engine/gfx/picture_file.h).
install(DIRECTORY ${LH_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lantern-hollow PATTERN "*.px" EXCLUDE)

configure_file(${LH_PACKAGING_DIR}/lantern-hollow.desktop.in ${LH_PACKAGING_OUT}/${LH_APP_ID}.desktop @ONLY)
configure_file(${LH_PACKAGING_DIR}/lantern-hollow.metainfo.xml.in ${LH_PACKAGING_OUT}/${LH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${LH_PACKAGING_OUT}/${LH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LH_PACKAGING_OUT}/${LH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons are drawn by the art tool.
set(LH_ICON_DIR ${LH_PACKAGING_OUT}/icons)
set(LH_ICON_STAMP ${LH_PACKAGING_OUT}/icons.stamp)
add_custom_command(
  OUTPUT ${LH_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${LH_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/artgen/lsan.supp $<TARGET_FILE:lh_icons> ${LH_ICON_DIR} ${LH_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${LH_ICON_STAMP}
  DEPENDS lh_icons
  COMMENT "Drawing the application icons"
  VERBATIM)
add_custom_target(lantern_icons ALL DEPENDS ${LH_ICON_STAMP})
install(DIRECTORY ${LH_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page follows the --help text of the binary just built.
# Compressed as Debian keeps manual pages (gzip -n: no name or time inside, so builds compare equal).
set(LH_MAN_PAGE ${LH_PACKAGING_OUT}/lantern-hollow.6)
add_custom_command(
  OUTPUT ${LH_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -DBIN=$<TARGET_FILE:lantern-hollow> -DOUT=${LH_MAN_PAGE}
          -DVERSION=${PROJECT_VERSION} -DDATE=${LH_VERSION_DATE} -P ${LH_PACKAGING_DIR}/manpage.cmake
  COMMAND gzip -9nf ${LH_MAN_PAGE}
  DEPENDS lantern-hollow ${LH_PACKAGING_DIR}/manpage.cmake
  COMMENT "Writing the manual page lantern-hollow(6)"
  VERBATIM)
add_custom_target(lantern_manpage ALL DEPENDS ${LH_MAN_PAGE}.gz)
install(FILES ${LH_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lantern-hollow)
set(CPACK_PACKAGE_VENDOR "The Lantern Hollow developers")
set(CPACK_PACKAGE_CONTACT "The Lantern Hollow developers <games@lanternhollow.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "adventure solitaire of lanterns and painted skulls")
set(CPACK_PACKAGE_DESCRIPTION "Clear tables of overlapping cards by playing a card one rank above or below the\n face-up pile, through levels with rounds, obstacles, special cards, objectives and stars.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# xz rather than gzip: the binary, levels and texts shrink by a further third (the pictures are
# compressed already).
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LH_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so dpkg-shlibdeps cannot see them: the fonts the text is set in,
# libcurl, opened on the first request to a server (CURLOPT_PROTOCOLS_STR came with 7.85), and SDL_mixer,
# opened with the audio device (Mix_OpenAudioDevice came with 2.0.2; Debian 12 has 2.6).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-dejavu-core, fonts-noto-color-emoji, libcurl4 (>= 7.85.0), libsdl2-mixer-2.0-0 (>= 2.6.0)")
# Only the game: the server's component stays out of the package.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)

if(LH_TESTS)
  # The installed tree and the package, each started from where it was put and made to play a level.
  add_test(NAME install_tree
    COMMAND ${LH_PACKAGING_DIR}/check-install.sh tree ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/install-check ${LH_APP_ID})
  set_tests_properties(install_tree PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 280)
  # A package is made of a release build; the sanitizer build checks the install tree only.
  if(NOT LH_SANITIZE)
    add_test(NAME install_package
      COMMAND ${LH_PACKAGING_DIR}/check-install.sh package ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/package-check ${LH_APP_ID})
    set_tests_properties(install_package PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 280)
    # Both run the build's install step; keep them from writing the same files at once.
    set_tests_properties(install_tree install_package PROPERTIES RESOURCE_LOCK lh_install)
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/fuzz.cmake)

# The soak (bench/soak.h) on its own. In the sanitizer build it is a test, which fails only on a
# sanitizer report or a crash; the benchmark BM_SoakLevels1To20FiveTimes reports the memory figure.
add_executable(lh_soak ${CMAKE_SOURCE_DIR}/bench/soak_main.cpp)
target_link_libraries(lh_soak PRIVATE lantern)
add_dependencies(lh_soak lantern-hollow)
if(LH_TESTS AND LH_SANITIZE)
  add_test(NAME soak COMMAND lh_soak)
  # A hundred levels under the sanitizers take some minutes; the limit only catches a hang.
  set_tests_properties(soak PROPERTIES TIMEOUT 1200
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1")
endif()
