# Two Debian packages from the install rules: quibbo (the game) and quibbo-cloud (the
# service). scripts/package.sh builds them; the version is the CMake project's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quibbo)
set(CPACK_PACKAGE_VENDOR "quibbo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUIBBO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game cloud)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUIBBO_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUIBBO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE quibbo)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(NOT CPACK_DEBIAN_COMPRESSION_TYPE)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
endif()

set(CPACK_DEBIAN_GAME_PACKAGE_NAME quibbo)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_DESCRIPTION "emoji word puzzle game
Each puzzle shows a few emoji pictures and a category; the player rebuilds
the hidden answer by tapping letter tiles from a tray into the answer slots.
Packs in five languages, hints, daily rewards and chests. Progress is saved
after every tap.")

set(CPACK_DEBIAN_CLOUD_PACKAGE_NAME quibbo-cloud)
set(CPACK_DEBIAN_CLOUD_PACKAGE_SECTION net)
set(CPACK_DEBIAN_CLOUD_PACKAGE_DEPENDS "adduser, init-system-helpers (>= 1.52)")
set(CPACK_DEBIAN_CLOUD_DESCRIPTION "cloud save service of the quibbo game
Keeps signed-in players' coins, ad removal and pack positions over HTTP, in
SQLite or PostgreSQL, with a credential check, body limits and a rate limit.
The package runs it from systemd as its own system user with its database in
/var/lib/quibbo-cloud.")
set(CPACK_DEBIAN_CLOUD_PACKAGE_CONTROL_EXTRA
  ${pkg_src}/debian/quibbo-cloud/postinst
  ${pkg_src}/debian/quibbo-cloud/prerm
  ${pkg_src}/debian/quibbo-cloud/postrm
  ${quibbo_cloud_conffiles})

include(CPack)
