# Precompiled headers for the targets whose files nearly all read the same heavy headers: the simulation's state
# (with Boost.Describe) and the client's engine, backend and task headers. Measured on single files, they save
# about 40% of a simulation file's compile time and 20% of a client file's. Off by default: a build without them
# is the one that shows an include that a file forgot. The sanitizer build turns them on, the release build keeps
# them off.
option(SKIRLANE_PCH "Precompile the headers that most files of the simulation and the client read" OFF)
if(NOT SKIRLANE_PCH)
  return()
endif()

set(skirlane_sim_headers
  "${PROJECT_SOURCE_DIR}/sim/state/frame.h"
  "${PROJECT_SOURCE_DIR}/sim/state/entity_behaviors.h"
  "${PROJECT_SOURCE_DIR}/platform/kit/fp_math.h"
  "${PROJECT_SOURCE_DIR}/platform/kit/log.h"
  <boost/describe.hpp> <optional> <stdexcept> <string> <vector>)
set(skirlane_client_headers
  "${PROJECT_SOURCE_DIR}/platform/engine/world.h"
  "${PROJECT_SOURCE_DIR}/platform/engine/platform/logger.h"
  "${PROJECT_SOURCE_DIR}/platform/engine/tasks/awaitables.h"
  "${PROJECT_SOURCE_DIR}/client/backend/backend_singleton.h"
  "${PROJECT_SOURCE_DIR}/client/foundation/player_events.h"
  "${PROJECT_SOURCE_DIR}/client/foundation/task_extensions.h"
  <boost/json.hpp> <algorithm> <stdexcept>)

# ccache can keep the objects of a precompiled header only when told to look past its defines and time stamps,
# and when clang leaves the time stamp out of the header.
function(skirlane_precompile target)
  if(NOT TARGET ${target})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(launcher MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${launcher}")
  endif()
endfunction()

foreach(target skirlane_sim state_tests game_tests behaviours_tests)
  skirlane_precompile(${target} ${skirlane_sim_headers})
endforeach()
# The client's foundation stands below its backend, so its header leaves out the backend's.
set(skirlane_client_foundation_headers ${skirlane_client_headers})
list(REMOVE_ITEM skirlane_client_foundation_headers "${PROJECT_SOURCE_DIR}/client/backend/backend_singleton.h")
skirlane_precompile(skirlane_client_foundation ${skirlane_client_foundation_headers})
foreach(target skirlane_client_backend skirlane_client_assets skirlane_client_match skirlane_client_modes
               skirlane_client_flow skirlane_client_meta skirlane_client_services flow_tests match_tests modes_tests
               meta_tests)
  skirlane_precompile(${target} ${skirlane_client_headers})
endforeach()
