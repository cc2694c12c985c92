# Debian packages, one per install component:
#   libvelmodll1     the libraries and the udev rule
#   libvelmodll-dev  headers, CMake package, velmodll.pc
#   velmo            the console and the two operator programs
# `cpack -G DEB` in the build tree writes them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmo)
set(CPACK_PACKAGE_VENDOR Velmo)
set(CPACK_PACKAGE_CONTACT "Velmo developers <velmo-devel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL runtime dev programs)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)  # the debug information stays in the build tree
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps runs in each package's staging folder; the programs find
# the libraries in the runtime package's, and depend on it by version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../runtime${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
# A shlibs file, so that other packages' dpkg-shlibdeps find libvelmodll1.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvelmodll1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "host library of the Velmo motion controller
velmodll reaches the controller behind its FTDI USB bridge: device list and
open, framed parameter access with acknowledgement waits and checksums, the
parameter dictionary, text commands and event programs. With it come its
driver layer for the bridges and for virtual controllers, and the udev rule
that lets the logged-in user open the bridges.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvelmodll-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "host library of the Velmo motion controller (development files)
Headers, the CMake package (find_package(velmodll), target velmo::velmodll)
and the pkg-config file velmodll.pc.")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME velmo)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "console and operator programs of the Velmo motion controller
The console velmo sends text command lines, command files and event programs
to a controller. velmo_dlgdemo and velmo_formdemo are operator panels of a
three-axis machine: homing, jogging, teaching and running a table of points.")

include(CPack)
cpack_add_component(runtime)
cpack_add_component(dev DEPENDS runtime)
cpack_add_component(programs DEPENDS runtime)
