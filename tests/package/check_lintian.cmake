# lintian on the packages that check_debs.cmake built: no tag at all, of
# any level down to pedantic; the few that stay are overridden in debian/
# with their reason.
file(GLOB changes ${WORK}/*.changes)
if(NOT changes)
  message(FATAL_ERROR "No .changes file in ${WORK}: package.debs has not built the packages")
endif()
execute_process(COMMAND ${LINTIAN} -I -E --pedantic --fail-on error,warning,info,pedantic ${changes}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "lintian (${rc}):\n${out}${err}")
endif()
