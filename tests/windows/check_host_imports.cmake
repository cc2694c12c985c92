# Checks that a program imports from velmodll.dll by ordinal only, and
# exactly the given ordinals.
# cmake -DOBJDUMP=objdump -DEXE=program.exe "-DORDINALS=2;3;4" -P check_host_imports.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/pe_tables.cmake)

dump(${EXE} text)
read_imports("${text}" velmodll.dll imports)
set(expected "")
foreach(ordinal IN LISTS ORDINALS)
  list(APPEND expected "#${ordinal}")
endforeach()
list(SORT expected)
if(NOT imports STREQUAL expected)
  message(FATAL_ERROR "${EXE} imports from velmodll.dll\n  ${imports}\n  and not exactly (#ordinal)\n  ${expected}")
endif()
message(STATUS "${EXE} imports ${imports} from velmodll.dll")
