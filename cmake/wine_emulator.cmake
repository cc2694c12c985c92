# The Windows test build runs its programs under Wine (the tests' CTest
# emulator), in a Wine prefix of its own under the build tree and of the
# build's own width: wine64 with a 64-bit prefix for the x86_64 tree, the
# 32-bit loader with a win32 prefix for the i686 tree. The prefix is made
# here, once, so that the first test or test listing does not pay wineboot's
# start-up inside its time-out.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VELMO_WINE_ARCH win32)
  find_program(VELMO_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
else()
  set(VELMO_WINE_ARCH win64)
  find_program(VELMO_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
endif()
find_program(VELMO_WINESERVER NAMES wineserver64 wineserver32 wineserver PATHS /usr/lib/wine REQUIRED)
set(VELMO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${CMAKE_BINARY_DIR}/wine/run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_session.sh.in ${CMAKE_BINARY_DIR}/wine/session.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine/run.sh)
set(VELMO_WINE_SESSION ${CMAKE_BINARY_DIR}/wine/session.sh)
if(NOT EXISTS ${VELMO_WINE_PREFIX}/system.reg)
  message(STATUS "Making the Wine prefix ${VELMO_WINE_PREFIX}")
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit OUTPUT_QUIET ERROR_QUIET)
endif()
