# Checks the tables of cross-built Windows trees (32- or 64-bit), read with
# objdump:
#   velmodll.dll   every name of velmodll.def at exactly its ordinal, no
#                  function in the slots the .def leaves empty, no other
#                  (decorated) name; imports PostMessageW from USER32.dll and
#                  the 11 FT_* functions by their plain names;
#   velmo_d2xx.dll exports the 11 FT_* functions undecorated, as the bridge
#                  vendor's driver does, so that either DLL stands in for
#                  the other, and besides them only the control table's
#                  entry (no C++ name);
#   libvelmodll.dll.a  a host linked with the import library imports the 44
#                  from velmodll.dll by ordinal only.
# cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DCC32=i686-w64-mingw32-gcc
#       -DCC64=x86_64-w64-mingw32-gcc -DSOURCE=<source tree> -DWORK=<scratch folder>
#       "-DDLLS=a/bin/velmodll.dll;b/bin/velmodll.dll" -DDEF=velmodll.def -P check_dll_exports.cmake
cmake_policy(VERSION 3.25)
if(NOT OBJDUMP)
  message(FATAL_ERROR "x86_64-w64-mingw32-objdump not found (Debian: binutils-mingw-w64-x86-64)")
endif()

set(ft_names FT_Close FT_EE_Program FT_EE_Read FT_ListDevices FT_Open FT_OpenEx FT_Purge FT_Read FT_ResetDevice
             FT_SetTimeouts FT_Write)

include(${CMAKE_CURRENT_LIST_DIR}/pe_tables.cmake)

file(STRINGS ${DEF} def_lines REGEX "^[ \t]+VELMO_[A-Za-z0-9_]+[ \t]+@[0-9]+")
set(expected "")
set(expected_ordinals "")
foreach(line IN LISTS def_lines)
  string(REGEX MATCH "(VELMO_[A-Za-z0-9_]+)[ \t]+@([0-9]+)" _ "${line}")
  list(APPEND expected "${CMAKE_MATCH_2}=${CMAKE_MATCH_1}")
  list(APPEND expected_ordinals ${CMAKE_MATCH_2})
endforeach()
list(SORT expected)
list(SORT expected_ordinals COMPARE NATURAL)

# The slots are interface whatever the .def says: ordinals 1 to 62 with 7,
# 29, 30, 37 to 50 and 57 empty.
set(interface_ordinals "")
foreach(ordinal RANGE 1 62)
  if(NOT (ordinal EQUAL 7 OR ordinal EQUAL 29 OR ordinal EQUAL 30 OR ordinal EQUAL 57
          OR (ordinal GREATER_EQUAL 37 AND ordinal LESS_EQUAL 50)))
    list(APPEND interface_ordinals ${ordinal})
  endif()
endforeach()

foreach(dll IN LISTS DLLS)
  get_filename_component(dir ${dll} DIRECTORY)
  dump(${dll} text)
  string(REGEX MATCH "file format ([a-z0-9-]+)" _ "${text}")
  set(format ${CMAKE_MATCH_1})

  read_exports("${text}" named filled)
  if(NOT named STREQUAL expected)
    message(FATAL_ERROR "${dll}: named exports differ from velmodll.def\n  dll: ${named}\n  def: ${expected}")
  endif()
  if(NOT filled STREQUAL expected_ordinals)
    message(FATAL_ERROR "${dll}: filled ordinal slots differ from velmodll.def\n  dll: ${filled}\n  def: ${expected_ordinals}")
  endif()
  if(NOT filled STREQUAL interface_ordinals)
    message(FATAL_ERROR "${dll}: filled ordinal slots are not those of the interface\n  dll: ${filled}\n  interface: ${interface_ordinals}")
  endif()
  # The six the dialog demo binds by ordinal, under their names.
  foreach(bound 2=VELMO_OpenEx 3=VELMO_ListDevices 4=VELMO_Close 16=VELMO_WRParamStr 17=VELMO_RDParamStr
                20=VELMO_WTParamStr)
    list(FIND named ${bound} found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${dll} does not export ${bound} (ordinal=name)")
    endif()
  endforeach()
  # Transfer notifications are window messages there.
  read_imports("${text}" USER32.dll user32)
  if(NOT "PostMessageW" IN_LIST user32)
    message(FATAL_ERROR "${dll} does not import PostMessageW from USER32.dll: ${user32}")
  endif()
  read_imports("${text}" velmo_d2xx.dll driver)
  if(NOT driver STREQUAL ft_names)
    message(FATAL_ERROR "${dll} imports from velmo_d2xx.dll\n  ${driver}\n  and not exactly\n  ${ft_names}")
  endif()

  dump(${dir}/velmo_d2xx.dll text)
  read_exports("${text}" d2xx_named d2xx_filled)
  set(d2xx_names "")
  foreach(entry IN LISTS d2xx_named)
    if(entry MATCHES "=(.*)$")
      list(APPEND d2xx_names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(SORT d2xx_names)
  set(d2xx_expected ${ft_names} velmo_d2xx_control_table)
  if(NOT d2xx_names STREQUAL d2xx_expected)
    message(FATAL_ERROR "${dir}/velmo_d2xx.dll exports\n  ${d2xx_names}\n  and not exactly\n  ${d2xx_expected}")
  endif()

  # A host linked with the tree's import library imports all 44 by ordinal
  # and nothing by name.
  get_filename_component(tree ${dir} DIRECTORY)
  set(import_library ${tree}/velmodll/libvelmodll.dll.a)
  if(format STREQUAL "pei-i386")
    set(compiler ${CC32})
  else()
    set(compiler ${CC64})
  endif()
  set(host ${WORK}/${format}-host.exe)
  file(MAKE_DIRECTORY ${WORK})
  execute_process(COMMAND ${compiler} -I${SOURCE}/velmodll/include -I${SOURCE}/d2xx/include -o ${host}
                          ${CMAKE_CURRENT_LIST_DIR}/ordinal_host.c ${import_library}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a host could not be linked with ${import_library}:\n${err}")
  endif()
  dump(${host} text)
  read_imports("${text}" velmodll.dll imports)
  set(by_ordinal "")
  foreach(ordinal IN LISTS interface_ordinals)
    list(APPEND by_ordinal "#${ordinal}")
  endforeach()
  list(SORT by_ordinal)
  if(NOT imports STREQUAL by_ordinal)
    message(FATAL_ERROR "a host linked with ${import_library} imports\n  ${imports}\n  and not exactly (#ordinal)\n  ${by_ordinal}")
  endif()
  message(STATUS "${dll} (${format}): 44 exports at their ordinals, the other slots empty; "
                 "velmo_d2xx.dll: the FT_* names undecorated and the control table; its import library: hosts import by ordinal")
endforeach()
