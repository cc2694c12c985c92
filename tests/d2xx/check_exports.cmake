# The d2xx library exports its C interface and nothing else: the 11 FT_*
# functions and the control table's entry. No C++ name (the control API
# goes through the table) and no inline instance of the standard library.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
set(expected FT_Close FT_EE_Program FT_EE_Read FT_ListDevices FT_Open FT_OpenEx FT_Purge FT_Read
             FT_ResetDevice FT_SetTimeouts FT_Write velmo_d2xx_control_table)
set(names)
string(REPLACE "\n" ";" lines "${out}")
foreach(line IN LISTS lines)
  # The version node the script names is an absolute symbol of its own.
  if(line MATCHES "^[0-9a-f]+ ([A-Za-z]) (.+)$" AND NOT CMAKE_MATCH_1 STREQUAL "A")
    list(APPEND names ${CMAKE_MATCH_2})
  endif()
endforeach()
list(SORT names)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports '${names}', expected '${expected}'")
endif()
