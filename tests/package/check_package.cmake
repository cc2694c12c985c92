# Installs the build into a scratch prefix, then builds and runs a consumer
# project that finds it with find_package(velmodll). A cross build for
# Windows builds the consumer with its toolchain and runs it under its
# emulator, with the installed DLLs on the search path.
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
set(toolchain "")
if(TOOLCHAIN)
  set(toolchain "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
  set(ENV{WINEPATH} "Z:${prefix}/bin")
endif()
foreach(step
    "${CMAKE_COMMAND};--install;${BUILD};--prefix;${prefix};--component;Unspecified"
    "${CMAKE_COMMAND};-S;${CONSUMER};-B;${WORK}/consumer;-DCMAKE_PREFIX_PATH=${prefix};${toolchain};-DCMAKE_C_COMPILER=${C_COMPILER};-DCMAKE_C_FLAGS=${C_FLAGS};-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
    "${CMAKE_COMMAND};--build;${WORK}/consumer"
    "${EMULATOR};${WORK}/consumer/consumer${EXE_SUFFIX}")
  execute_process(COMMAND ${step} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${step} failed (${rc}):\n${out}\n${err}")
  endif()
endforeach()
message(STATUS "${out}")
