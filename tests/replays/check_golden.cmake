# Plays one golden replay with the headless runner and compares its final line with
# the one kept beside it.
#   cmake -DSIM=<dezudodi-sim> -DREPLAY=<file.replay> -DEXPECTED=<file.expected> -P check_golden.cmake
execute_process(COMMAND ${SIM} play ${REPLAY} OUTPUT_VARIABLE output RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
string(STRIP "${expected}" expected)
string(REGEX MATCH "frames [^\n]*" actual "${output}")
if(NOT status EQUAL 0 OR NOT actual STREQUAL expected)
  message(FATAL_ERROR "${REPLAY} played back differently\n expected: ${expected}\n got:      ${actual}\n(exit ${status})\n${output}")
endif()
