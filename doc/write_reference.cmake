# parameters.txt: the console's parameter reference, as `velmo params
# --long` prints it, under a title.
execute_process(COMMAND ${PROGRAM} params --long OUTPUT_VARIABLE reference RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "velmo params --long failed (${rc})")
endif()
file(WRITE ${OUT} "Velmo controller parameters (velmo params --long)\n\n${reference}")
