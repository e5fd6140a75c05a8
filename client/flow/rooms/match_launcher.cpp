/*
 * Holds the match runner's start function and the running match's hooks in two function-local
 * statics, so menus can use them without depending on the runner.
 */
#include "client/flow/rooms/match_launcher.h"

#include <stdexcept>

namespace client {

namespace {
MatchLauncher::Start& Slot() {
    static MatchLauncher::Start start;
    return start;
}
MatchLauncher::Running& RunningHooks() {
    static MatchLauncher::Running running;
    return running;
}
} // namespace

void MatchLauncher::InstallRunning(Running running) {
    // Replaces both hooks together; a reference obtained earlier from CurrentRunning sees the new
    // ones.
    RunningHooks() = std::move(running);
}
const MatchLauncher::Running& MatchLauncher::CurrentRunning() {
    return RunningHooks();
}

void MatchLauncher::Install(Start start) {
    Slot() = std::move(start);
}
bool MatchLauncher::Installed() {
    return static_cast<bool>(Slot());
}

void MatchLauncher::Launch(const MatchStartRequest& request) {
    if (!Slot()) throw std::logic_error("No match runner is installed");
    Slot()(request);
}

} // namespace client
