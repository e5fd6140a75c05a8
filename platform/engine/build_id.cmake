# Writes the build id to OUTPUT, touching the file only when the id changes. The id is SKIRLANE_BUILD_ID when
# that is given (as the cache setting, passed in as GIVEN_ID, or in the environment), else the short commit id of
# SOURCE_DIR. A build from a source tarball without either still builds, but warns on every build that its id is
# the placeholder 00000000, which the game then reports as its version.
set(id "")
if(NOT "${GIVEN_ID}" STREQUAL "")
  set(id "${GIVEN_ID}")
elseif(NOT "$ENV{SKIRLANE_BUILD_ID}" STREQUAL "")
  set(id "$ENV{SKIRLANE_BUILD_ID}")
endif()
if(NOT id STREQUAL "")
  string(SUBSTRING "${id}" 0 8 id)
  if(NOT id MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "SKIRLANE_BUILD_ID must be hexadecimal, like a commit id; it is \"${id}\"")
  endif()
else()
  execute_process(COMMAND git rev-parse --short=8 HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE errors
                  ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR id STREQUAL "")
    message(WARNING "No build id: git could not name the commit of ${SOURCE_DIR} (${result}: ${errors}). "
                    "This build reports the version 00000000. "
                    "Set SKIRLANE_BUILD_ID (cmake -DSKIRLANE_BUILD_ID=... or the environment) to name the build.")
    set(id "00000000")
  endif()
endif()
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  string(STRIP "${old}" old)
endif()
if(NOT old STREQUAL id)
  file(WRITE ${OUTPUT} "${id}")
endif()
