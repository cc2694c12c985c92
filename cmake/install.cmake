# Install rules, in four components:
#   runtime   the two shared libraries and the udev rule for the bridges
#   dev       headers, the .so links, the CMake package, velmodll.pc, the
#             examples and the parameter and API references
#   python    the Python package velmo
#   programs  the console, the two operator programs and their files
# (The Debian packages, made from debian/, split them further.)
# A host program's CMake project finds the library with
# find_package(velmodll) and links velmo::velmodll; others use pkg-config.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELMO_INCLUDE_SUBDIR ${CMAKE_INSTALL_INCLUDEDIR}/velmo)
set(VELMO_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velmodll)
# The host programmer's documents (examples, parameter reference, API
# reference) go with the development files.
set(VELMO_DEV_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/libvelmodll-dev)

# Installed side by side: velmodll finds its d2xx library beside itself.
if(NOT WIN32)
  set_target_properties(velmodll PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

install(TARGETS d2xx velmodll EXPORT velmodllTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        INCLUDES DESTINATION ${VELMO_INCLUDE_SUBDIR})
install(FILES velmodll/include/velmodll.h velmodll/include/velmodll_rc.h
              ${VELMO_GENERATED_INCLUDE_DIR}/velmodll_version.h
              d2xx/include/velmo_d2xx.h d2xx/include/velmo_d2xx_operations.h
        DESTINATION ${VELMO_INCLUDE_SUBDIR} COMPONENT dev)
install(EXPORT velmodllTargets NAMESPACE velmo:: DESTINATION ${VELMO_PACKAGE_DIR} COMPONENT dev)

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/velmodllConfig.cmake
     "include(\${CMAKE_CURRENT_LIST_DIR}/velmodllTargets.cmake)\n")
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/velmodllConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velmodllConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/velmodllConfigVersion.cmake
        DESTINATION ${VELMO_PACKAGE_DIR} COMPONENT dev)

# velmodll.pc names the prefix it is installed under (a package's /usr, or
# whatever --prefix says), so it is written at install time.
if(NOT WIN32)
  set(VELMO_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  install(CODE "block(PROPAGATE CMAKE_INSTALL_MANIFEST_FILES)
    set(PROJECT_VERSION ${PROJECT_VERSION})
    set(CMAKE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
    set(VELMO_INCLUDE_SUBDIR ${VELMO_INCLUDE_SUBDIR})
    set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VELMO_PC_DIR}/velmodll.pc\")
    message(STATUS \"Installing: \${pc}\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/velmodll.pc.in\" \"\${pc}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")
    endblock()" COMPONENT dev)
endif()
