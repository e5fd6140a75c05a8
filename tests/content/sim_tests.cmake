# Whole matches of the real content through the skirlane-sim program, on the content that the build baked.
if(TARGET skirlane-sim)
  find_package(Boost 1.81 REQUIRED COMPONENTS json)
  skirlane_test(content_sim_tests LABEL content SOURCES sim_matches_test.cpp DEPS Boost::json)
  target_compile_definitions(content_sim_tests PRIVATE
    SKIRLANE_SIM="$<TARGET_FILE:skirlane-sim>"
    SKIRLANE_BAKED_CONTENT="${CMAKE_BINARY_DIR}/content")
  add_dependencies(content_sim_tests skirlane-sim)
endif()
