# The Debian package: cpack -G DEB in the build folder (make package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grimvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Corvantis)
set(CPACK_PACKAGE_CONTACT "Corvantis <grimvale@corvantis.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level pack for Quake: launcher, demo browser and video player")
set(CPACK_PACKAGE_DESCRIPTION
    "The Linux programs of the Grimvale CD: the launcher grimvale installs the
pack's single-player levels into a Quake folder and starts Quake on them, the
demo browser vantrel lists the demos on the CD, and the video player reelix
plays the CD's AVI videos.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The player stays in /usr/bin although the section is games (lintian warns): it is the
# desktop's handler for AVI files, so it belongs on every user's PATH, and it is a plain
# video player rather than a game.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Beside what dpkg-shlibdeps finds: SDL2 is opened at run time for the sound cues and
# libvorbisenc for the CD's music, and Qt's X11 platform is a plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libvorbisenc2, qt6-qpa-plugins")
# The fonts the screens were laid out with; Qt's Wayland platform for sessions without XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "quakespasm, wine")

# One package from every component but the plain install's games in bin/.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL programs games_in_games data)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
