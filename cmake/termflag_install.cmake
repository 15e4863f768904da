# What `make install` puts where, and the Debian package that `make package` builds from the same
# rules with CPack. Paths are GNU's: bin/, share/man/man1/, share/doc/termflag/.
include(GNUInstallDirs)

install(TARGETS termflag termflag-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(WIN32)
  return()
endif()

# Fills in source's @VARIABLES@ into output and gzips it beside it, as man reads its pages and as
# Debian requires them and the changelog. gzip -n leaves out the time stamp, so the same sources
# give the same package.
function(termflag_configure_gzipped source output)
  configure_file(${source} ${output} @ONLY)
  get_filename_component(directory ${output} DIRECTORY)
  get_filename_component(name ${output} NAME)
  add_custom_command(OUTPUT ${output}.gz
    COMMAND gzip -9 -n -c ${name} > ${name}.gz
    DEPENDS ${output}
    WORKING_DIRECTORY ${directory}
    VERBATIM)
endfunction()

# The man pages carry the version in their footer.
set(TERMFLAG_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(TERMFLAG_MAN_PAGES)
foreach(page termflag.1 termflag-replay.1)
  termflag_configure_gzipped(${PROJECT_SOURCE_DIR}/docs/man/${page} ${TERMFLAG_MAN_DIR}/${page})
  list(APPEND TERMFLAG_MAN_PAGES ${TERMFLAG_MAN_DIR}/${page}.gz)
endforeach()
add_custom_target(termflag_man_pages ALL DEPENDS ${TERMFLAG_MAN_PAGES})
install(FILES ${TERMFLAG_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "termflag developers <termflag@example.org>" CACHE STRING
    "Maintainer of the Debian package")
set(CPACK_PACKAGE_NAME termflag)
set(CPACK_PACKAGE_VENDOR "the termflag developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flag in the wind and a ball, in 3-D, in a text console")
# CPack indents each line by one space and writes the empty line as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "termflag draws 3-D graphics and cloth physics in a text console: a wireframe
ball with a pole, and a mass-spring flag that flutters in the wind. Sliders
set wind, gravity, spring stiffness, drag and turbulence; the ball can be
moved and the view turned, by the mouse or by the keys, and the cloth paused.
It needs a terminal of at least 80 x 24 cells.

termflag-replay runs the same program headless from a script of mouse and key
input and writes its frames as text, as a byte stream or as an asciicast
recording.")
# Not games: Debian keeps those in /usr/games, and termflag is a demonstration, in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The changelog of a native Debian package: one entry, for this version, dated the day it was
# configured (or SOURCE_DATE_EPOCH, for a reproducible build).
string(TIMESTAMP TERMFLAG_PACKAGE_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
termflag_configure_gzipped(${PROJECT_SOURCE_DIR}/cmake/package/changelog.in
                           ${CMAKE_BINARY_DIR}/changelog)
add_custom_target(termflag_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/package/copyright
              ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
