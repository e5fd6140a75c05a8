/*
 * Taps the log through a sink that echoes lines on request and, unless paused, tallies errors and
 * warnings.
 */
#include "apps/skirlane-sim/match_log.h"

#include <cstdio>

namespace skirlane_sim {

// sink_ is declared last, so the counters exist before its callback can touch them.
MatchLog::MatchLog(bool echo)
    : echo_(echo), sink_([this](kit::LogLevel level, std::string_view line) {
          if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
          // Echoing comes first, so a paused log still prints.
          if (paused_) return;
          if (level == kit::LogLevel::Error) {
              if (errors_++ == 0) firstError_ = line;
          } else if (level == kit::LogLevel::Warning) {
              if (warnings_++ == 0) firstWarning_ = line;
              if (line.ends_with(" returned null")) ++fullTables_;
          }
      }) {}

} // namespace skirlane_sim
