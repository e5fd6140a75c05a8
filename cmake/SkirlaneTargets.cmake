include(GoogleTest)

# The fuzz targets need clang's libFuzzer, and CI runs them from the address-sanitizer build only; the other
# builds skip them. In the fuzz build the libraries that the fuzzers reach carry coverage, so that each fuzzer
# finds its way through their decoders and links them as they are instead of compiling them again.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND SKIRLANE_SANITIZE MATCHES "address")
  set(SKIRLANE_FUZZ ON)
else()
  set(SKIRLANE_FUZZ OFF)
endif()
set(SKIRLANE_FUZZED_LIBRARIES skirlane_kit skirlane_sim skirlane_online skirlane_server)

# skirlane_library(NAME SOURCES... [DEPS ...]) declares one of the layered libraries.
function(skirlane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC skirlane_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(SKIRLANE_FUZZ AND name IN_LIST SKIRLANE_FUZZED_LIBRARIES)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# skirlane_test(NAME LABEL SOURCES... [DEPS ...]) builds one test program whose cases carry the label of
# the folder under tests/ that it checks.
function(skirlane_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE skirlane_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Journeys play whole matches through real processes and take minutes: a high cost makes a parallel run start
  # them first, so that they do not trail the suite's short tests.
  set(cost 1)
  if(ARG_LABEL STREQUAL "journeys")
    set(cost 1000)
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} COST ${cost} DISCOVERY_TIMEOUT 60)
endfunction()

# skirlane_fuzzer(NAME SOURCES... [DEPS ...]) builds one libFuzzer target into tests/, where CI finds it and
# runs it for a bounded time. Only the fuzz build makes it.
function(skirlane_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT SKIRLANE_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE skirlane_options ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
