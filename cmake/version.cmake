# The libraries' versions and the version header. The .so files carry the
# major version in their SONAME (libvelmodll.so.1, libvelmo_d2xx.so.1); the
# Windows DLLs keep their plain names, which host programs load.
if(NOT WIN32)
  set_target_properties(velmodll d2xx PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

# velmodll_version.h, installed beside velmodll.h: the version a host
# program was built against.
set(VELMO_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmodll_version.h.in ${VELMO_GENERATED_INCLUDE_DIR}/velmodll_version.h @ONLY)
target_include_directories(velmodll PUBLIC $<BUILD_INTERFACE:${VELMO_GENERATED_INCLUDE_DIR}>)
