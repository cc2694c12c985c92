# Import libraries of our DLLs made with dlltool (make_import_library.cmake)
# right after each link, over the file ld wrote, so that every target that
# links the DLL within this build, and every installed host, uses it.
find_program(VELMO_DLLTOOL NAMES ${CMAKE_DLLTOOL} dlltool REQUIRED)

function(velmo_import_library target by_ordinal)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} -DDLLTOOL=${VELMO_DLLTOOL}
            -DDLL=$<TARGET_FILE:${target}> -DOUT=$<TARGET_LINKER_FILE:${target}>
            "-DOBJECTS=$<TARGET_OBJECTS:${target}>" -DBY_ORDINAL=${by_ordinal}
            -P ${PROJECT_SOURCE_DIR}/cmake/make_import_library.cmake
    VERBATIM)
endfunction()
