# Install rules and the exported package: a host program's CMake project
# finds the library with find_package(velmodll) and links velmo::velmodll.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELMO_INCLUDE_SUBDIR ${CMAKE_INSTALL_INCLUDEDIR}/velmo)
set(VELMO_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velmodll)

# Installed side by side: velmodll finds its d2xx library beside itself.
if(NOT WIN32)
  set_target_properties(velmodll PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

install(TARGETS d2xx velmodll EXPORT velmodllTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${VELMO_INCLUDE_SUBDIR})
install(FILES velmodll/include/velmodll.h velmodll/include/velmodll_rc.h
              d2xx/include/velmo_d2xx.h d2xx/include/velmo_d2xx_record.h d2xx/include/velmo_virtual.h
              d2xx/include/velmo_virtual_axes.h
        DESTINATION ${VELMO_INCLUDE_SUBDIR})
install(EXPORT velmodllTargets NAMESPACE velmo:: DESTINATION ${VELMO_PACKAGE_DIR})

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/velmodllConfig.cmake
     "include(\${CMAKE_CURRENT_LIST_DIR}/velmodllTargets.cmake)\n")
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/velmodllConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velmodllConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/velmodllConfigVersion.cmake
        DESTINATION ${VELMO_PACKAGE_DIR})
