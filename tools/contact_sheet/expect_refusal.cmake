# Runs the art tool on a broken fixture and passes only when the tool exits with failure and its
# report contains PATTERN (a regular expression), so a refusal for the wrong reason still fails.
execute_process(COMMAND ${TOOL} ${MODE} ${INPUT}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "expected ${MODE} ${INPUT} to fail, but it passed:\n${report}")
endif()
if(NOT report MATCHES "${PATTERN}")
  message(FATAL_ERROR "expected the report to match '${PATTERN}', got:\n${report}")
endif()
