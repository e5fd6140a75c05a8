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

# skirlane_test(NAME LABEL label SOURCES... [DEPS ...] [COST seconds] [LONGEST filter seconds] [PROCESSORS n])
# builds one test program whose cases carry the label of the folder under tests/ that it checks.
#
# A parallel run starts the costliest cases first, so that the long ones do not trail a suite of short ones. CTest
# learns the lengths of cases from their runs, but not before a build folder has run them once, and a case's COST
# overrides what it learned. COST gives the program's cases a fixed place in line: about the seconds that its
# slowest case takes under the sanitizers on a loaded machine. LONGEST names, by a test filter, the few cases that
# take far longer than the rest, with their own seconds. A case that runs programs of its own (a server, games
# with their displays) takes PROCESSORS slots of the run's parallel jobs.
function(skirlane_test name)
  cmake_parse_arguments(ARG "" "LABEL;COST;PROCESSORS" "SOURCES;DEPS;LONGEST" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE skirlane_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # A test's own code is glue around the libraries, which keep the build's optimisation: unoptimised, its files
  # compile in about half the time.
  target_compile_options(${name} PRIVATE -O0)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(properties LABELS ${ARG_LABEL})
  if(ARG_PROCESSORS)
    list(APPEND properties PROCESSORS ${ARG_PROCESSORS})
  endif()
  set(cost)
  if(ARG_COST)
    set(cost COST ${ARG_COST})
  endif()
  if(NOT ARG_LONGEST)
    gtest_discover_tests(${name} PROPERTIES ${properties} ${cost} DISCOVERY_TIMEOUT 60)
    return()
  endif()
  list(LENGTH ARG_LONGEST length)
  if(NOT length EQUAL 2)
    message(FATAL_ERROR "skirlane_test(${name}): LONGEST takes a test filter and its seconds")
  endif()
  list(GET ARG_LONGEST 0 longest)
  list(GET ARG_LONGEST 1 longest_cost)
  gtest_discover_tests(${name} TEST_FILTER "${longest}" PROPERTIES ${properties} COST ${longest_cost}
                       DISCOVERY_TIMEOUT 60)
  gtest_discover_tests(${name} TEST_FILTER "-${longest}" PROPERTIES ${properties} ${cost} DISCOVERY_TIMEOUT 60)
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

# skirlane_runs_with(NAME TARGET...): the test program NAME runs the programs TARGET..., or reads what a custom
# target such as skirlane_content makes (the file in its SKIRLANE_OUTPUT), so it is linked after them; its own files
# compile meanwhile. (A dependency of the whole target would hold every file of NAME back until the programs are
# linked and the content is baked.) A target that this build does not make is left out.
function(skirlane_runs_with name)
  foreach(dependency IN LISTS ARGN)
    if(NOT TARGET ${dependency})
      continue()
    endif()
    get_target_property(type ${dependency} TYPE)
    if(type STREQUAL "UTILITY")
      get_target_property(file ${dependency} SKIRLANE_OUTPUT)
    else()
      set(file "$<TARGET_FILE:${dependency}>")
    endif()
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${file}")
  endforeach()
endfunction()

# skirlane_test_reads_baked_content(NAME): the test program reads the content that the build bakes, from the path
# in SKIRLANE_BAKED_CONTENT, and is linked after it wherever this build bakes content.
function(skirlane_test_reads_baked_content name)
  target_compile_definitions(${name} PRIVATE SKIRLANE_BAKED_CONTENT="${CMAKE_BINARY_DIR}/content")
  skirlane_runs_with(${name} skirlane_content)
endfunction()
