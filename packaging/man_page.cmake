# velmo(1), written by help2man from the built console's --help.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT HELP2MAN OR NOT GZIP OR CMAKE_CROSSCOMPILING)
  message(STATUS "No man page for velmo: it needs help2man and gzip, and a console that runs here")
  return()
endif()
set(VELMO_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/velmo.1)
add_custom_command(OUTPUT ${VELMO_MAN_PAGE}.gz
  COMMAND ${HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
          "--name=console of the Velmo motion controller library" --output=${VELMO_MAN_PAGE} $<TARGET_FILE:velmo>
  COMMAND ${GZIP} -9nf ${VELMO_MAN_PAGE}
  DEPENDS velmo
  COMMENT "Writing the velmo man page" VERBATIM)
add_custom_target(velmo_man_page ALL DEPENDS ${VELMO_MAN_PAGE}.gz)
install(FILES ${VELMO_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
