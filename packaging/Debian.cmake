# The Debian package, made by `cpack -G DEB` in the build directory. Its
# library dependencies are read off the executable by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvel)
set(CPACK_PACKAGE_VENDOR "Mathis Varennec")
set(CPACK_PACKAGE_CONTACT "Mathis Varennec <varko@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quarvel.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four-in-a-row game for two players")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Mathis Varennec <varko@example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at the first beep rather than linked, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libcanberra0)
# The alert sound comes from the theme; without it the game rings the X bell.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS sound-theme-freedesktop)
# Only for a player who runs the game on Wayland itself (QT_QPA_PLATFORM=wayland).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS qt6-wayland)
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Quarvel is a four-in-a-row game for two people sharing one mouse. Red and
yellow take turns dropping discs into a grid of seven columns and six rows;
the first to line up four discs across, down or diagonally wins. The board
shows the player in turn, both scores and the time spent on the game.

The interface is in French.")

# Reproducible: every time stamp in the package is SOURCE_DATE_EPOCH, by
# default the date of the last commit (SourceDate.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake)
set(CPACK_QUARVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_QUARVEL_RELEASE_TIME "${QUARVEL_RELEASE_TIME}")

include(CPack)
