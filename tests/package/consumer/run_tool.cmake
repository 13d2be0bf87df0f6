# Runs TOOL with ARGS (words separated by "|") and no standard input (tilegen's key wait goes on at
# once), and fails unless it ends with SUCCESS and leaves no error message.
string(REPLACE "|" ";" words "${ARGS}")
execute_process(COMMAND ${TOOL} ${words} INPUT_FILE /dev/null RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL SUCCESS OR out MATCHES "Error|Aborting|allocate")
  message(FATAL_ERROR "${TOOL} ended with ${status}:\n${out}")
endif()
