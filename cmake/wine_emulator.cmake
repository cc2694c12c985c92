# The Windows test build runs its programs under wine64 (the tests' CTest
# emulator), in a Wine prefix of its own under the build tree. The prefix
# is made here, once, so that the first test or test listing does not pay
# wineboot's start-up inside its time-out.
find_program(VELMO_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
find_program(VELMO_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
set(VELMO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${CMAKE_BINARY_DIR}/wine/run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine/run.sh)
if(NOT EXISTS ${VELMO_WINE_PREFIX}/system.reg)
  message(STATUS "Making the Wine prefix ${VELMO_WINE_PREFIX}")
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit OUTPUT_QUIET ERROR_QUIET)
endif()
