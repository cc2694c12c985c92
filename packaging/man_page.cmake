# velmo(1), written by help2man from the built console's --help and the
# --help of each of its verbs.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT HELP2MAN OR NOT GZIP OR CMAKE_CROSSCOMPILING)
  message(STATUS "No man page for velmo: it needs help2man and gzip, and a console that runs here")
  return()
endif()
set(man_page ${CMAKE_CURRENT_BINARY_DIR}/velmo.1)
set(verb_sections ${CMAKE_CURRENT_BINARY_DIR}/velmo_verbs.h2m)
add_custom_command(OUTPUT ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -DVELMO=$<TARGET_FILE:velmo> -DOUT=${verb_sections}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/verb_sections.cmake
  COMMAND ${HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
          "--name=console of the Velmo motion controller library" --include=${verb_sections}
          --include=${CMAKE_CURRENT_SOURCE_DIR}/velmo.h2m --output=${man_page} $<TARGET_FILE:velmo>
  COMMAND ${GZIP} -9nf ${man_page}
  DEPENDS velmo verb_sections.cmake velmo.h2m
  COMMENT "Writing the velmo man page" VERBATIM)
add_custom_target(velmo_man_page ALL DEPENDS ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
