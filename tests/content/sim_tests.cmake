# Whole matches of the real content through the skirlane-sim program, on the content that the build baked.
if(TARGET skirlane-sim)
  # A rolled-back minute takes about a minute under the sanitizers; the peers over a rough network, the longest
  # case of the sanitizer suite, took two and a half before each peer was also played again alone for its processor
  # time, which makes it 1.8 times as long in a release build.
  skirlane_test(content_sim_tests LABEL content COST 100 LONGEST "SimMatches.PeersOverARoughNetworkStayInStep" 450
                SOURCES sim_matches_test.cpp DEPS skirlane_sim)
  target_compile_definitions(content_sim_tests PRIVATE SKIRLANE_SIM="$<TARGET_FILE:skirlane-sim>")
  skirlane_test_reads_baked_content(content_sim_tests)
  skirlane_runs_with(content_sim_tests skirlane-sim)
endif()

# Heroes played at the controls on the real content: every ability cast against the outer walls of every map, a
# beginner's first matches against the bots, and a crowd of rings within the table of first contacts. The longest
# case plays a beginner's twelve whole bomb defusals: eleven seconds in a release build.
skirlane_test(content_arena_bounds_tests LABEL content LONGEST "FirstBombMatches.EitherSideWinsRounds" 120 SOURCES
  arena_bounds_test.cpp
  crowded_contacts_test.cpp
  first_matches_test.cpp
  hero_match.cpp
  DEPS skirlane_sim_matches)
skirlane_test_reads_baked_content(content_arena_bounds_tests)

# Whole matches between peers over a slow, lossy network, looking inside every peer's session.
skirlane_test(content_peer_tests LABEL content COST 100 SOURCES
  hero_match.cpp
  kept_predictions_test.cpp
  peer_alone_test.cpp
  DEPS skirlane_sim_matches)
skirlane_test_reads_baked_content(content_peer_tests)
