# Installs the runtime and dev components of the build into a scratch
# prefix, then builds and runs the consumer against it, by its CMake package
# (KIND find_package) or by pkg-config (KIND pkg_config); or installs the
# runtime and python components and uses the Python package from there
# (KIND python, with PYTHON the interpreter).
include(${CMAKE_CURRENT_LIST_DIR}/consumers.cmake)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
if(KIND STREQUAL "python")
  foreach(component runtime python)
    run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component ${component})
  endforeach()
  # (No semicolon in the script: it would split the command.)
  run(${CMAKE_COMMAND} -E env PYTHONPATH=${prefix}/lib/python3/dist-packages LD_LIBRARY_PATH=${prefix}/${LIBDIR}
      PYTHONDONTWRITEBYTECODE=1 ${PYTHON} -c [[
import velmo
with velmo.open(0) as dev:
    dev.wr_param_str("wr tgpos -77 2")
    print(len(velmo.DICTIONARY), "parameters,", velmo.list_devices()[0].serial, dev.rd_param_str("rd tgpos 2"))
print(velmo.__file__)
]])
  set(expected "82 parameters, VV000001 -77\n${prefix}/lib/python3/dist-packages/velmo/__init__.py\n")
  if(NOT run_output STREQUAL expected)
    message(FATAL_ERROR "The installed Python package printed:\n${run_output}")
  endif()
  return()
endif()
foreach(component runtime dev)
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component ${component})
endforeach()
if(KIND STREQUAL "find_package")
  check_cmake_consumer(${prefix} ${WORK}/consumer)
else()
  check_pkg_config_consumer(${prefix}/${LIBDIR}/pkgconfig "" ${prefix}/${LIBDIR} ${WORK}/consumer)
endif()
