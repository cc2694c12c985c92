# Steps shared by the package checks: running a command, and building and
# running the consumer against an installed or unpacked tree.
cmake_minimum_required(VERSION 3.25)

# Runs a command; stops the check with its output when it fails. The
# command's standard output is left in `run_output`.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# The consumer prints the version its header names; it must be this build's.
function(expect_consumer_output how)
  if(NOT run_output MATCHES "^velmodll ${VERSION}: [1-9][0-9]* device")
    message(FATAL_ERROR "The consumer built with ${how} printed:\n${run_output}")
  endif()
  message(STATUS "${how}: ${run_output}")
endfunction()

# The consumer's CMake project, finding the package under `prefix`.
function(check_cmake_consumer prefix work)
  run(${CMAKE_COMMAND} -S ${CONSUMER} -B ${work} -DCMAKE_PREFIX_PATH=${prefix} -DVELMO_VERSION=${VERSION}
      -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
  run(${CMAKE_COMMAND} --build ${work})
  run(${work}/consumer)
  expect_consumer_output("find_package")
endfunction()

# The consumer compiled by hand with the flags pkg-config gives for the
# velmodll.pc in `pcdir`, its paths under `sysroot` (empty: none).
function(check_pkg_config_consumer pcdir sysroot libdir work)
  if(sysroot)
    set(env ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${pcdir} PKG_CONFIG_SYSROOT_DIR=${sysroot})
  else()
    set(env ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${pcdir} --unset=PKG_CONFIG_SYSROOT_DIR)
  endif()
  run(${env} pkg-config --modversion velmodll)
  string(STRIP "${run_output}" modversion)
  if(NOT modversion STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config --modversion velmodll says ${modversion}, not ${VERSION}")
  endif()
  run(${env} pkg-config --cflags --libs velmodll)
  string(STRIP "${run_output}" pc_output)
  separate_arguments(pc_flags UNIX_COMMAND "${pc_output}")
  separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
  separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
  file(MAKE_DIRECTORY ${work})
  # Strict C99, as the CMake consumer; the FT_* functions it calls come
  # through pkg-config's link flags alone.
  run(${C_COMPILER} -std=c99 -Wall -Wextra -pedantic-errors -Werror ${c_flags} ${CONSUMER}/main.c -o ${work}/consumer
      ${pc_flags} ${link_flags})
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${work}/consumer)
  expect_consumer_output("pkg-config (${pc_output})")
endfunction()
