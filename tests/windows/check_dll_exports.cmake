# Checks the tables of cross-built Windows trees (32- or 64-bit), read with
# objdump:
#   velmodll.dll   every name of velmodll.def at exactly its ordinal, no
#                  function in the slots the .def leaves empty, no other
#                  (decorated) name; imports PostMessageW from USER32.dll and
#                  the 11 FT_* functions by their plain names;
#   velmo_d2xx.dll exports the 11 FT_* functions undecorated, as the bridge
#                  vendor's driver does, so that either DLL stands in for
#                  the other;
#   velmo.exe      a host linked with the import library: it imports from
#                  velmodll.dll by ordinal only.
# cmake -DOBJDUMP=x86_64-w64-mingw32-objdump "-DDLLS=a/bin/velmodll.dll;b/bin/velmodll.dll"
#       -DDEF=velmodll.def -P check_dll_exports.cmake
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
  set(d2xx_ft "")
  foreach(entry IN LISTS d2xx_named)
    if(entry MATCHES "=(FT_.*)$")
      list(APPEND d2xx_ft ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(SORT d2xx_ft)
  if(NOT d2xx_ft STREQUAL ft_names)
    message(FATAL_ERROR "${dir}/velmo_d2xx.dll exports\n  ${d2xx_ft}\n  and not exactly\n  ${ft_names}")
  endif()

  dump(${dir}/velmo.exe text)
  read_imports("${text}" velmodll.dll host)
  set(by_ordinal "")
  foreach(member IN LISTS host)
    if(NOT member MATCHES "^#([0-9]+)$")
      message(FATAL_ERROR "${dir}/velmo.exe imports ${member} from velmodll.dll by name, not by ordinal")
    endif()
    if(NOT CMAKE_MATCH_1 IN_LIST interface_ordinals)
      message(FATAL_ERROR "${dir}/velmo.exe imports the empty ordinal ${CMAKE_MATCH_1} from velmodll.dll")
    endif()
    list(APPEND by_ordinal ${CMAKE_MATCH_1})
  endforeach()
  list(LENGTH by_ordinal imported)
  if(imported EQUAL 0)
    message(FATAL_ERROR "${dir}/velmo.exe imports nothing from velmodll.dll")
  endif()
  message(STATUS "${dll} (${format}): 44 exports at their ordinals, the other slots empty; "
                 "velmo_d2xx.dll: the FT_* names undecorated; velmo.exe: ${imported} imports by ordinal")
endforeach()
