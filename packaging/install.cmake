# Install layout (cmake --install, and the Debian packages made from it by CPack):
#   bin/quibbo, bin/quibbo-cloud, share/quibbo/ (the assets), the desktop entry, the
#   icon at the hicolor sizes, the AppStream metadata, manual pages and, per package,
#   share/doc/<package>/ with its copyright and changelog. The game finds share/quibbo
#   from its own place (bin/../share/quibbo), so the prefix can be anywhere. The Debian
#   package puts the game in games/ instead of bin/, as Debian does with games.
include(GNUInstallDirs)

set(QUIBBO_MAINTAINER "quibbo developers <maintainers@quibbo.invalid>" CACHE STRING
  "Maintainer named in the Debian packages")
set(QUIBBO_DEB_RELEASE 1 CACHE STRING "Debian revision of the packages")
set(QUIBBO_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING
  "Where the service unit goes (relative: below the prefix)")
# Debian keeps games in /usr/games: scripts/package.sh sets "games" here.
set(QUIBBO_GAME_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the game's program goes (below the prefix)")
set(QUIBBO_APP_ID org.quibbo.Quibbo)
# The project has no site yet: the AppStream metadata names this placeholder.
set(QUIBBO_HOMEPAGE "https://quibbo.example.org/" CACHE STRING "The game's home page (ends with /)")
set(pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# --- the game ------------------------------------------------------------------
install(TARGETS quibbo RUNTIME DESTINATION ${QUIBBO_GAME_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quibbo COMPONENT game
  PATTERN "README.md" EXCLUDE
  PATTERN "LICENSE-*" EXCLUDE  # the licences are in the copyright file
  REGEX "icons/quibbo-(16|24|32|48|64|256|512)\\.png$" EXCLUDE)  # the window's icon is the 128 one
install(FILES ${pkg_src}/quibbo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/quibbo-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quibbo.png COMPONENT game)
endforeach()
configure_file(${pkg_src}/quibbo.metainfo.xml.in ${pkg_out}/${QUIBBO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${pkg_out}/${QUIBBO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# --- the cloud save service -----------------------------------------------------
install(TARGETS quibbo-cloud RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cloud)
install(FILES ${pkg_src}/quibbo-cloud.service DESTINATION ${QUIBBO_SYSTEMD_UNIT_DIR} COMPONENT cloud)
# The unit's options file. Debian keeps it in /etc (scripts/package.sh sets that), where
# it is a conffile: an upgrade keeps the administrator's changes.
set(QUIBBO_SYSCONFDIR ${CMAKE_INSTALL_SYSCONFDIR} CACHE STRING "Where configuration files go (relative: below the prefix)")
install(FILES ${pkg_src}/quibbo-cloud.default DESTINATION ${QUIBBO_SYSCONFDIR}/default RENAME quibbo-cloud COMPONENT cloud)
set(quibbo_cloud_conffiles "")
if(IS_ABSOLUTE "${QUIBBO_SYSCONFDIR}")
  file(WRITE ${pkg_out}/conffiles "${QUIBBO_SYSCONFDIR}/default/quibbo-cloud\n")
  set(quibbo_cloud_conffiles ${pkg_out}/conffiles)
endif()

# --- documents: manual pages, changelog and copyright, compressed as Debian wants --
find_program(GZIP_EXECUTABLE gzip REQUIRED)
file(READ ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE-NotoSans.txt ofl)
string(FIND "${ofl}" "SIL OPEN FONT LICENSE" ofl_start)
string(SUBSTRING "${ofl}" ${ofl_start} -1 ofl)
string(STRIP "${ofl}" ofl)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" ofl "${ofl}")  # blank lines become " ."
string(REGEX REPLACE "\n" "\n " OFL_TEXT " ${ofl}")
configure_file(${pkg_src}/copyright.in ${pkg_out}/quibbo/copyright @ONLY)
configure_file(${pkg_src}/copyright-cloud.in ${pkg_out}/quibbo-cloud/copyright @ONLY)
configure_file(${pkg_src}/changelog.in ${pkg_out}/changelog.Debian @ONLY)

set(gz_files)
function(quibbo_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${GZIP_EXECUTABLE} -9n -c ${source} > ${target}
    DEPENDS ${source} VERBATIM)
  set(gz_files ${gz_files} ${target} PARENT_SCOPE)
endfunction()
quibbo_gzip(${pkg_src}/quibbo.6 ${pkg_out}/quibbo.6.gz)
quibbo_gzip(${pkg_src}/quibbo-cloud.8 ${pkg_out}/quibbo-cloud.8.gz)
quibbo_gzip(${pkg_out}/changelog.Debian ${pkg_out}/changelog.Debian.gz)
add_custom_target(install_documents ALL DEPENDS ${gz_files})

install(FILES ${pkg_out}/quibbo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${pkg_out}/quibbo-cloud.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT cloud)
foreach(pkg_comp quibbo:game quibbo-cloud:cloud)
  string(REPLACE ":" ";" pkg_comp ${pkg_comp})
  list(GET pkg_comp 0 pkg)
  list(GET pkg_comp 1 comp)
  install(FILES ${pkg_out}/${pkg}/copyright ${pkg_out}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg} COMPONENT ${comp})
endforeach()

include(${pkg_src}/cpack.cmake)
