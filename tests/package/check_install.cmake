# Installs the runtime and dev components of the build into a scratch
# prefix, then builds and runs the consumer against it, by its CMake package
# (KIND find_package) or by pkg-config (KIND pkg_config).
include(${CMAKE_CURRENT_LIST_DIR}/consumers.cmake)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
foreach(component runtime dev)
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component ${component})
endforeach()
if(KIND STREQUAL "find_package")
  check_cmake_consumer(${prefix} ${WORK}/consumer)
else()
  check_pkg_config_consumer(${prefix}/${LIBDIR}/pkgconfig "" ${prefix}/${LIBDIR} ${WORK}/consumer)
endif()
