# Runs PROGRAM (under EMULATOR, if any) with the words ARGS, standard input
# from the file INPUT if given, and checks its exit status against STATUS
# and its output (standard output, then error) against the regular
# expression PATTERN.
if(INPUT)
  set(input INPUT_FILE ${INPUT})
endif()
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS} ${input} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" output "${out}${err}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, not ${STATUS}; the output:\n${output}")
endif()
if(NOT output MATCHES "${PATTERN}")
  message(FATAL_ERROR "the output does not match \"${PATTERN}\":\n${output}")
endif()
