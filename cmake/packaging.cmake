# Packages made by CPack from the install rules, so that they hold exactly
# what cmake --install puts into a prefix (scripts/package.sh builds them):
#   tavo_VERSION_ARCH.deb     installs into /usr
#   tavo-VERSION-Linux.tar.gz the same tree under one folder, to unpack anywhere
# The version is the project's, like that of --version and the manual pages.
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VENDOR "the tavo developers")
# Whoever publishes a package names themselves: -DTAVO_PACKAGE_CONTACT="Name <address>".
set(TAVO_PACKAGE_CONTACT "the tavo developers <maintainers@users.noreply.tavo.example>"
    CACHE STRING "Maintainer of the packages, as Debian writes it")
set(CPACK_PACKAGE_CONTACT "${TAVO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slot-car race track simulation at scale 1:32")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# What only Debian wants is added in the package's staging tree
# (cmake/debian_files.cmake): the programs without the compilers' notes, man
# pages and changelogs compressed, and a changelog in Debian's form made
# from CHANGELOG.md's entry of this version.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_files.cmake)
set(CPACK_TAVO_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_TAVO_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_TAVO_STRIP ${CMAKE_STRIP})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the linked libraries (libpng, the C++ runtime); SDL
# is opened only when a window is asked for, so it is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "One or two people race two slot cars at the keyboard or with game controllers
on a to-scale plan of a track; the computer drives the opponent or a
demonstration. A faithful re-implementation of a German DOS simulation, with
its nine tracks, German texts and VGA, CGA and Hercules screens, in a window
that keeps the players' records. tavo-check checks a track database of one's
own.")

include(CPack)
