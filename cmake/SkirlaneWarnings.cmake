# Warnings are errors everywhere; every target of the project links skirlane_options.
add_library(skirlane_options INTERFACE)
target_compile_options(skirlane_options INTERFACE -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor
                                                  -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
                                                  -Wnull-dereference -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU")
  # g++ 12 reports false positives in optimised standard library code.
  target_compile_options(skirlane_options INTERFACE -Wno-maybe-uninitialized -Wno-stringop-overflow
                                                    -Wno-array-bounds -Wno-null-dereference)
endif()
target_include_directories(skirlane_options INTERFACE ${PROJECT_SOURCE_DIR})

# A sanitizer's report names files and lines, which the line tables alone give: the sanitizer builds leave out the
# rest of the debug information, which would make their files about a tenth slower to compile and link.
if(SKIRLANE_SANITIZE)
  target_compile_options(skirlane_options INTERFACE -fsanitize=${SKIRLANE_SANITIZE} -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=all -gline-tables-only)
  target_link_options(skirlane_options INTERFACE -fsanitize=${SKIRLANE_SANITIZE})
endif()
if(SKIRLANE_FLAVOUR STREQUAL "production")
  target_compile_definitions(skirlane_options INTERFACE SKIRLANE_PRODUCTION=1)
else()
  target_compile_definitions(skirlane_options INTERFACE SKIRLANE_PRODUCTION=0)
endif()
