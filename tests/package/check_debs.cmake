# Builds the Debian packages from debian/ with dpkg-buildpackage (debhelper)
# in a copy of the source tree, checks what each holds and what it depends
# on, unpacks them into a scratch root and uses them from there: the console
# from its own package and the libraries', the consumer against the -dev
# package by its CMake package and by pkg-config, the man pages, the desktop
# entries and the AppStream files. check_lintian.cmake reads the same build.
include(${CMAKE_CURRENT_LIST_DIR}/consumers.cmake)
file(REMOVE_RECURSE ${WORK})
set(src ${WORK}/src)
file(MAKE_DIRECTORY ${src})

# The tree as git sees it (new files too), without build folders.
run(git ls-files --cached --others --exclude-standard WORKING_DIRECTORY ${SOURCE})
string(REPLACE "\n" ";" files "${run_output}")
set(listed "")
foreach(file IN LISTS files)
  if(file AND NOT IS_DIRECTORY ${SOURCE}/${file} AND EXISTS ${SOURCE}/${file})
    string(APPEND listed "${file}\n")
  endif()
endforeach()
file(WRITE ${WORK}/files.txt "${listed}")
run(tar -cf ${WORK}/src.tar -C ${SOURCE} -T ${WORK}/files.txt)
run(tar -xf ${WORK}/src.tar -C ${src})

# Without the test suite (this test is part of it) and with the compiler
# cache of the caller, which debhelper would hide behind its own HOME.
execute_process(COMMAND ccache --get-config cache_dir OUTPUT_VARIABLE cache_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
set(env DEB_BUILD_OPTIONS=nocheck\ parallel=${JOBS})
if(cache_dir)
  list(APPEND env CCACHE_DIR=${cache_dir})
endif()
run(${CMAKE_COMMAND} -E env ${env} ${DPKG_BUILDPACKAGE} -us -uc -b -Pnocheck WORKING_DIRECTORY ${src})

run(dpkg-architecture -qDEB_HOST_MULTIARCH)
string(STRIP "${run_output}" multiarch)
set(lib ./usr/lib/${multiarch})

# Per package: paths it must hold, paths it must not (regular expressions
# over `dpkg-deb -c` lines), and what it must depend on.
set(packages libvelmodll1 libvelmo-d2xx1 libvelmodll-dev python3-velmo velmo velmo-demos)
set(docs "\\./usr/share/doc/[^/]+/README\\.md(\\.gz)?$" "\\./usr/share/doc/[^/]+/changelog\\.gz$"
         "\\./usr/share/doc/[^/]+/copyright$")
set(libvelmodll1_holds
    "${lib}/libvelmodll\\.so\\.1 -> " "${lib}/libvelmodll\\.so\\.${VERSION}$" ${docs})
set(libvelmodll1_lacks "\\.so -> " "d2xx" "/include/" "/bin/" "/cmake/" "/udev/")
set(libvelmodll1_depends "libvelmo-d2xx1 (>= ${VERSION})")
set(libvelmo-d2xx1_holds
    "${lib}/libvelmo_d2xx\\.so\\.1 -> " "${lib}/libvelmo_d2xx\\.so\\.${VERSION}$"
    "\\./usr/lib/udev/rules\\.d/60-velmo\\.rules$" ${docs})
set(libvelmo-d2xx1_lacks "\\.so -> " "libvelmodll" "/include/" "/bin/")
set(libvelmo-d2xx1_depends "")
set(libvelmodll-dev_holds
    "/usr/include/velmo/velmodll\\.h$" "/usr/include/velmo/velmodll_rc\\.h$"
    "/usr/include/velmo/velmodll_version\\.h$" "/usr/include/velmo/velmo_d2xx\\.h$"
    "${lib}/libvelmodll\\.so -> libvelmodll\\.so\\.1$" "${lib}/libvelmo_d2xx\\.so -> libvelmo_d2xx\\.so\\.1$"
    "${lib}/cmake/velmodll/velmodllConfig\\.cmake$" "${lib}/cmake/velmodll/velmodllConfigVersion\\.cmake$"
    "${lib}/pkgconfig/velmodll\\.pc$" "/usr/share/doc/libvelmodll-dev/examples/move_axis\\.c"
    "/usr/share/doc/libvelmodll-dev/parameters\\.txt" "/usr/share/doc/libvelmodll-dev/api/index\\.html$" ${docs})
# The virtual controllers' C++ control API is no part of what hosts build on.
set(libvelmodll-dev_lacks "^[^ ]*\\.so\\.1" "/bin/" "/udev/" "velmo_virtual" "velmo_d2xx_record" "velmo_d2xx_listing")
set(libvelmodll-dev_depends "libvelmodll1 (= ${VERSION})" "libvelmo-d2xx1 (= ${VERSION})")
set(python3-velmo_holds "\\./usr/lib/python3/dist-packages/velmo/__init__\\.py$"
    "\\./usr/lib/python3/dist-packages/velmo/_tables\\.py$" ${docs})
set(python3-velmo_lacks "\\.so" "/bin/" "__pycache__")
set(python3-velmo_depends "libvelmodll1 (>= ${VERSION})" "python3")
set(velmo_holds
    "\\./usr/bin/velmo$" "\\./usr/share/man/man1/velmo\\.1\\.gz$" "\\./usr/share/bash-completion/completions/velmo$"
    "\\./usr/share/doc/velmo/examples/command-file\\.txt(\\.gz)?$" ${docs})
set(velmo_lacks "\\.so" "/include/" "velmo_dlgdemo" "velmo_formdemo" "/applications/")
set(velmo_depends "libvelmodll1 (>= ${VERSION})" "libvelmo-d2xx1 (= ${VERSION})")
set(velmo-demos_holds
    "\\./usr/bin/velmo_dlgdemo$" "\\./usr/bin/velmo_formdemo$"
    "\\./usr/share/applications/velmo_dlgdemo\\.desktop$" "\\./usr/share/applications/velmo_formdemo\\.desktop$"
    "\\./usr/share/icons/hicolor/scalable/apps/velmo_dlgdemo\\.svg$"
    "\\./usr/share/icons/hicolor/scalable/apps/velmo_formdemo\\.svg$"
    "\\./usr/share/metainfo/org\\.velmo\\.velmo_dlgdemo\\.metainfo\\.xml$"
    "\\./usr/share/metainfo/org\\.velmo\\.velmo_formdemo\\.metainfo\\.xml$"
    "\\./usr/share/man/man1/velmo_dlgdemo\\.1\\.gz$" "\\./usr/share/man/man1/velmo_formdemo\\.1\\.gz$" ${docs})
set(velmo-demos_lacks "\\.so" "/include/" "/bin/velmo$")
set(velmo-demos_depends "libvelmodll1 (>= ${VERSION})" "libqt6widgets6")

set(root ${WORK}/root)
foreach(package IN LISTS packages)
  file(GLOB deb ${WORK}/${package}_${VERSION}_*.deb)  # _all for python3-velmo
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
  set(${package}_depends_field "${run_output}")
  foreach(dependency IN LISTS ${package}_depends)
    string(FIND "${run_output}" "${dependency}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${package} depends on '${run_output}', not on ${dependency}")
    endif()
  endforeach()
  set(${package}_deb ${deb})
endforeach()

# The console installs without Qt: neither it nor the libraries' packages
# depend on any Qt package, and no binary of theirs needs a Qt library.
foreach(package velmo libvelmodll1 libvelmo-d2xx1)
  if(${package}_depends_field MATCHES "[Qq]t[0-9]")
    message(FATAL_ERROR "${package} depends on Qt: ${${package}_depends_field}")
  endif()
  run(${DPKG_DEB} -x ${${package}_deb} ${WORK}/console_root)
endforeach()
file(GLOB_RECURSE console_binaries ${WORK}/console_root/usr/bin/* ${WORK}/console_root/usr/lib/*.so.*)
foreach(binary IN LISTS console_binaries)
  if(IS_SYMLINK ${binary})
    continue()
  endif()
  run(${READELF} -d ${binary})
  if(run_output MATCHES "NEEDED[^\n]*libQt")
    message(FATAL_ERROR "${binary} needs Qt:\n${run_output}")
  endif()
endforeach()
# and runs from those three packages alone, on the libraries' SONAMEs.
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${WORK}/console_root/usr/lib/${multiarch}
    ${WORK}/console_root/usr/bin/velmo list)
if(NOT run_output MATCHES "Velmo Virtual Controller")
  message(FATAL_ERROR "velmo list from the unpacked packages printed:\n${run_output}")
endif()

foreach(package IN LISTS packages)
  run(${DPKG_DEB} -x ${${package}_deb} ${root})
endforeach()

# Each library's SONAME carries the major version, as its package name does.
string(REGEX MATCH "^[0-9]+" major ${VERSION})
foreach(library velmodll velmo_d2xx)
  run(${READELF} -d ${root}/usr/lib/${multiarch}/lib${library}.so.${VERSION})
  if(NOT run_output MATCHES "\\(SONAME\\)[^\n]*\\[lib${library}\\.so\\.${major}\\]")
    message(FATAL_ERROR "lib${library}.so.${VERSION} has not the SONAME lib${library}.so.${major}:\n${run_output}")
  endif()
endforeach()

# A host program builds against the -dev package. Unpacked, not installed,
# the libraries are in a folder the loader does not search by itself.
set(ENV{LD_LIBRARY_PATH} ${root}/usr/lib/${multiarch})
check_cmake_consumer(${root}/usr ${WORK}/cmake_consumer)
check_pkg_config_consumer(${root}/usr/lib/${multiarch}/pkgconfig ${root} ${root}/usr/lib/${multiarch}
                          ${WORK}/pc_consumer)

# The Python package loads the library by its SONAME.
run(${CMAKE_COMMAND} -E env PYTHONPATH=${root}/usr/lib/python3/dist-packages
    python3 -c "import velmo\nprint([d.description for d in velmo.list_devices()])")
if(NOT run_output MATCHES "Velmo Virtual Controller")
  message(FATAL_ERROR "velmo.list_devices() from the unpacked python3-velmo printed:\n${run_output}")
endif()

foreach(page velmo velmo_dlgdemo velmo_formdemo)
  run(gzip -dc ${root}/usr/share/man/man1/${page}.1.gz)
  string(TOUPPER "${page}" title)
  string(REPLACE "_" "\\\\_" title "${title}")
  if(NOT run_output MATCHES "\\.TH \"?${title}\"? \"?1\"?")
    message(FATAL_ERROR "The man page ${page}.1 is not ${page}'s:\n${run_output}")
  endif()
endforeach()

# Each desktop entry starts a program of the package, shows an icon of it
# and has its Chinese name and comment; each AppStream file launches it.
file(GLOB entries ${root}/usr/share/applications/*.desktop)
list(LENGTH entries count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "Desktop entries: ${entries}")
endif()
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
  if(NOT text MATCHES "\nName\\[zh_CN\\]=[^\n]+" OR NOT text MATCHES "\nComment\\[zh_CN\\]=[^\n]+")
    message(FATAL_ERROR "${entry} has no Name[zh_CN] and Comment[zh_CN]")
  endif()
  run(desktop-file-validate ${entry})
  set(metainfo ${root}/usr/share/metainfo/org.velmo.${exec}.metainfo.xml)
  file(READ ${metainfo} xml)
  if(NOT xml MATCHES "<launchable type=\"desktop-id\">${exec}\\.desktop</launchable>")
    message(FATAL_ERROR "${metainfo} does not launch ${exec}.desktop")
  endif()
  run(appstreamcli validate --no-net ${metainfo})
endforeach()
