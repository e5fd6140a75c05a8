# Writes the short commit id of SOURCE_DIR (or a fixed id outside a repository) to OUTPUT, touching the file
# only when the id changes.
execute_process(COMMAND git rev-parse --short=8 HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
if(NOT result EQUAL 0 OR id STREQUAL "")
  set(id "00000000")
endif()
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  string(STRIP "${old}" old)
endif()
if(NOT old STREQUAL id)
  file(WRITE ${OUTPUT} "${id}")
endif()
