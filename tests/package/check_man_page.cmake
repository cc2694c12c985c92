# The man page, as help2man wrote it from the console's help, says what the
# exit statuses mean and explains the flag letters of velmo sim and watch.
#   cmake -DPAGE=velmo.1.gz -DGZIP=gzip -P check_man_page.cmake
execute_process(COMMAND ${GZIP} -dc ${PAGE} OUTPUT_VARIABLE page RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PAGE} cannot be read (${rc})")
endif()
foreach(wanted
    "a usage error: an unknown verb or option"
    "a failure at run time: a device that cannot be opened"
    "Exit status: 0 success, 1 a failure at run time, 2 a usage error"
    "O  origin known                 \\(a bit of status\\)"
    "!  emergency stop \\(error\\)"
    "TERM=dumb")
  if(NOT page MATCHES "${wanted}")
    message(FATAL_ERROR "the man page does not say \"${wanted}\"")
  endif()
endforeach()
