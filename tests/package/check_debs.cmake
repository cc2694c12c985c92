# Builds the Debian packages with cpack, checks what each holds and what it
# depends on, unpacks them into a scratch root and uses them from there: the
# consumer by its CMake package and by pkg-config, the console, the man page
# and the desktop entries.
include(${CMAKE_CURRENT_LIST_DIR}/consumers.cmake)
file(REMOVE_RECURSE ${WORK})
run(${CPACK} -G DEB -B ${WORK} --config ${BUILD}/CPackConfig.cmake)

# Per package: paths it must hold, paths it must not (regular expressions
# over `dpkg-deb -c` lines), and the runtime package it must depend on.
set(lib ./usr/${LIBDIR})
set(packages libvelmodll1 libvelmodll-dev velmo)
set(libvelmodll1_holds
    "${lib}/libvelmodll\\.so\\.1 -> " "${lib}/libvelmodll\\.so\\.${VERSION}$"
    "${lib}/libvelmo_d2xx\\.so\\.1 -> " "${lib}/libvelmo_d2xx\\.so\\.${VERSION}$"
    "\\./usr/lib/udev/rules\\.d/60-velmo\\.rules$")
set(libvelmodll1_lacks "\\.so -> " "/include/" "/bin/" "/cmake/")
set(libvelmodll1_depends "")
set(libvelmodll-dev_holds
    "/usr/include/velmo/velmodll\\.h$" "/usr/include/velmo/velmodll_rc\\.h$"
    "/usr/include/velmo/velmodll_version\\.h$" "/usr/include/velmo/velmo_d2xx\\.h$"
    "${lib}/libvelmodll\\.so -> libvelmodll\\.so\\.1$" "${lib}/libvelmo_d2xx\\.so -> libvelmo_d2xx\\.so\\.1$"
    "${lib}/cmake/velmodll/velmodllConfig\\.cmake$" "${lib}/cmake/velmodll/velmodllConfigVersion\\.cmake$"
    "${lib}/pkgconfig/velmodll\\.pc$")
set(libvelmodll-dev_lacks "^[^ ]*\\.so\\.1" "/bin/" "/udev/")
set(libvelmodll-dev_depends "libvelmodll1 (= ${VERSION})")
set(velmo_holds
    "\\./usr/bin/velmo$" "\\./usr/bin/velmo_dlgdemo$" "\\./usr/bin/velmo_formdemo$"
    "\\./usr/share/applications/velmo_dlgdemo\\.desktop$" "\\./usr/share/applications/velmo_formdemo\\.desktop$"
    "\\./usr/share/icons/hicolor/scalable/apps/velmo_dlgdemo\\.svg$"
    "\\./usr/share/icons/hicolor/scalable/apps/velmo_formdemo\\.svg$"
    "\\./usr/share/man/man1/velmo\\.1\\.gz$" "\\./usr/share/bash-completion/completions/velmo$")
set(velmo_lacks "\\.so" "/include/")
set(velmo_depends "libvelmodll1 (= ${VERSION})")

set(root ${WORK}/root)
foreach(package IN LISTS packages)
  file(GLOB deb ${WORK}/${package}_${VERSION}_*.deb)
  list(LENGTH deb found)
  if(NOT found EQUAL 1)
    file(GLOB all ${WORK}/*.deb)
    message(FATAL_ERROR "No package ${package}_${VERSION}_*.deb among: ${all}")
  endif()
  run(${DPKG_DEB} -c ${deb})
  string(REPLACE "\n" ";" listing "${run_output}")
  set(paths "")
  foreach(line IN LISTS listing)
    # permissions owner size date time path [-> target]
    if(line MATCHES "^[^ ]+ +[^ ]+ +[0-9]+ [^ ]+ [^ ]+ (.*)$")
      list(APPEND paths "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(pattern IN LISTS ${package}_holds)
    set(hit "")
    foreach(path IN LISTS paths)
      if(path MATCHES "${pattern}")
        set(hit ${path})
      endif()
    endforeach()
    if(NOT hit)
      message(FATAL_ERROR "${package} holds nothing like ${pattern}:\n${run_output}")
    endif()
  endforeach()
  foreach(pattern IN LISTS ${package}_lacks)
    foreach(path IN LISTS paths)
      if(path MATCHES "${pattern}")
        message(FATAL_ERROR "${package} holds ${path}, which belongs to another package")
      endif()
    endforeach()
  endforeach()
  run(${DPKG_DEB} -f ${deb} Depends)
  if(${package}_depends)
    string(FIND "${run_output}" "${${package}_depends}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${package} depends on '${run_output}', not on ${${package}_depends}")
    endif()
  endif()
  set(${package}_deb ${deb})
endforeach()

run(${DPKG_DEB} -x ${libvelmodll1_deb} ${root})

# Each library's SONAME carries the major version, as its package name does.
string(REGEX MATCH "^[0-9]+" major ${VERSION})
foreach(library velmodll velmo_d2xx)
  run(${READELF} -d ${root}/usr/${LIBDIR}/lib${library}.so.${VERSION})
  if(NOT run_output MATCHES "\\(SONAME\\)[^\n]*\\[lib${library}\\.so\\.${major}\\]")
    message(FATAL_ERROR "lib${library}.so.${VERSION} has not the SONAME lib${library}.so.${major}:\n${run_output}")
  endif()
endforeach()

# The console runs from the runtime and programs packages alone: it needs
# the libraries by their SONAMEs, not the -dev package's .so links, and
# finds them in ../lib by itself.
run(${DPKG_DEB} -x ${velmo_deb} ${root})
run(${root}/usr/bin/velmo list)
if(NOT run_output MATCHES "Velmo Virtual Controller")
  message(FATAL_ERROR "velmo list from the unpacked packages printed:\n${run_output}")
endif()

# A host program builds against the -dev package.
run(${DPKG_DEB} -x ${libvelmodll-dev_deb} ${root})
check_cmake_consumer(${root}/usr ${WORK}/cmake_consumer)
check_pkg_config_consumer(${root}/usr/${LIBDIR}/pkgconfig ${root} ${root}/usr/${LIBDIR} ${WORK}/pc_consumer)
run(gzip -dc ${root}/usr/share/man/man1/velmo.1.gz)
if(NOT run_output MATCHES "\\.TH VELMO \"1\"" OR NOT run_output MATCHES "\\.SS exec\n")
  message(FATAL_ERROR "The man page is not velmo's:\n${run_output}")
endif()

# Each desktop entry starts a program of the package and shows an icon of it.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
file(GLOB entries ${root}/usr/share/applications/*.desktop)
foreach(entry IN LISTS entries)
  file(READ ${entry} text)
  string(REGEX MATCH "\nExec=[^ \n]+" exec "${text}")
  string(REGEX MATCH "\nIcon=[^\n]+" icon "${text}")
  string(REGEX REPLACE "^\nExec=" "" exec "${exec}")
  string(REGEX REPLACE "^\nIcon=" "" icon "${icon}")
  if(NOT exec OR NOT EXISTS ${root}/usr/bin/${exec})
    message(FATAL_ERROR "${entry} starts no program of the package (Exec=${exec})")
  endif()
  if(NOT icon OR NOT EXISTS ${root}/usr/share/icons/hicolor/scalable/apps/${icon}.svg)
    message(FATAL_ERROR "${entry} names no icon of the package (Icon=${icon})")
  endif()
  if(DESKTOP_FILE_VALIDATE)
    run(${DESKTOP_FILE_VALIDATE} ${entry})
  endif()
endforeach()
