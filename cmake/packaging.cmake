# Install and package: the program with its licence; on Unix also the man
# page, and the changelog and copyright where Debian keeps them.
include(GNUInstallDirs)

set(SINEBAR_MAINTAINER "sinebar developers <sinebar@localhost>" CACHE STRING
    "Package maintainer, as: name <address>")

# Folders are made as the files are installed, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
    OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # A Windows program is unpacked and run where it lies, its licence beside it.
  install(TARGETS sinebar RUNTIME DESTINATION .)
  install(FILES LICENSE DESTINATION .)
else()
  install(TARGETS sinebar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  configure_file(doc/sinebar.1.in sinebar.1 @ONLY)
  # The package is native, so its changelog is the program's own, in
  # Debian's format.
  configure_file(doc/changelog.in changelog @ONLY)
  # Debian's machine-readable copyright, its terms taken from LICENSE:
  # indented a space, a paragraph break as " .".
  file(READ LICENSE licence)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
  set(holder ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" terms "${licence}")
  string(STRIP "${terms}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms " ${terms}")
  configure_file(doc/copyright.in copyright @ONLY)

  # Documentation is compressed as Debian wants it: at most, and with no
  # name or time in the header.
  foreach(doc sinebar.1 changelog)
    execute_process(COMMAND gzip -9n
      INPUT_FILE ${PROJECT_BINARY_DIR}/${doc}
      OUTPUT_FILE ${PROJECT_BINARY_DIR}/${doc}.gz COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  install(FILES ${PROJECT_BINARY_DIR}/sinebar.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The .tar.gz also carries LICENSE at its top, beside bin/; the .deb has
  # the copyright file instead.
  file(COPY LICENSE DESTINATION ${PROJECT_BINARY_DIR}/archive-top
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

set(CPACK_PACKAGE_NAME sinebar)
set(CPACK_PACKAGE_VENDOR "sinebar developers")
set(CPACK_PACKAGE_CONTACT "${SINEBAR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows each line of the description as it stands: kept short.
set(CPACK_PACKAGE_DESCRIPTION "\
Asks for the roll distance and the angle of a sine bar, prints the gage
block stack height and the angle error of a 0.001 error in either
measure, and picks at most five blocks of the standard 81-piece inch set
that build the height.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME sinebar-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGE_FILE_NAME sinebar-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  if(CMAKE_CROSSCOMPILING)
    # dpkg would name the machine that builds, not the one that runs.
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64)
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    endif()
    set(CPACK_SINEBAR_PROGRAM ${PROJECT_BINARY_DIR}/sinebar)
    set(CPACK_SINEBAR_LIBDIR ${CMAKE_FIND_ROOT_PATH}/lib)
  endif()
endif()
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/normalize.cmake)
# Read by cpack itself, per generator. Every time in a package is the last
# commit's, so that two builds of one commit give the same bytes: it is
# asked for when cpack runs, as a build folder may outlive a commit, and
# handed on as SOURCE_DATE_EPOCH, the usual way to give a build that time
# (one already set wins). Outside git, the sources' own date stands in, and
# cpack says that the packages are then not reproducible.
# A .deb needs dpkg-shlibdeps to find its dependencies, and CPack needs
# file to hand it the programs (a cross build asks dpkg-shlibdeps itself,
# cmake/crossdeps.cmake); without them CPack would stop with a message that
# names no package, or make a .deb without Depends, so their absence stops
# cpack first.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProject.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [[
cmake_policy(SET CMP0109 NEW)  # a program that cannot be run is not found
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(SINEBAR_GIT git)
  if(SINEBAR_GIT)
    execute_process(COMMAND ${SINEBAR_GIT} log -1 --format=%ct
      WORKING_DIRECTORY @PROJECT_SOURCE_DIR@
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(why "@PROJECT_SOURCE_DIR@ is not a git clone")
  else()
    set(why "git is not installed (Debian package git)")
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP @PROJECT_SOURCE_DIR@/CMakeLists.txt epoch "%s" UTC)
    message(WARNING "No commit time: ${why}. The packages take the time of "
      "CMakeLists.txt instead and are not reproducible; set SOURCE_DATE_EPOCH "
      "for that.")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INSTALLED_DIRECTORIES "@PROJECT_BINARY_DIR@/archive-top;.")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  find_program(SINEBAR_FILE file)
  find_program(SINEBAR_SHLIBDEPS dpkg-shlibdeps)
  if(NOT SINEBAR_FILE AND NOT DEFINED CPACK_SINEBAR_LIBDIR)
    message(FATAL_ERROR "The .deb needs the file utility: install the Debian "
                        "package file")
  endif()
  if(NOT SINEBAR_SHLIBDEPS)
    message(FATAL_ERROR "The .deb needs dpkg-shlibdeps for its dependencies: "
                        "install the Debian package dpkg-dev")
  endif()
  if(DEFINED CPACK_SINEBAR_LIBDIR)
    include(@PROJECT_SOURCE_DIR@/cmake/crossdeps.cmake)
  endif()
endif()
]])
include(CPack)
