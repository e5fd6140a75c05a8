# Whole matches of the real content through the skirlane-sim program, on the content that the build baked.
if(TARGET skirlane-sim)
  # The rolled-back minutes and the peers over a rough network are the longest cases of the sanitizer suite.
  skirlane_test(content_sim_tests LABEL content COST 60
                LONGEST "EveryMode/SimMatch.SurvivesVerification/*:SimMatches.PeersOverARoughNetworkStayInStep" 200
                SOURCES sim_matches_test.cpp DEPS skirlane_sim)
  target_compile_definitions(content_sim_tests PRIVATE
    SKIRLANE_SIM="$<TARGET_FILE:skirlane-sim>"
    SKIRLANE_BAKED_CONTENT="${CMAKE_BINARY_DIR}/content")
  add_dependencies(content_sim_tests skirlane-sim)
endif()
