#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kittest {

/// A process this test started, stopped (or killed) by its own id when the test ends, and with the test when the
/// test dies first.
class ChildProcess {
public:
    /// Runs `argv` with `DISPLAY` set (when not empty), its output in `log`; of the other open files only
    /// `keepFd` is inherited. `openFiles`, when not 0, is the most descriptors the child may hold.
    ChildProcess(const std::vector<std::string>& argv, const std::string& display, const std::filesystem::path& log,
                 int keepFd = -1, unsigned openFiles = 0);
    ~ChildProcess() { Stop(SIGTERM); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    /// Sends `signal` and waits for the end; gives the wait status. A process that has already ended is not
    /// signalled: its id may belong to another process by then. Its status is the one it ended with (0 when this
    /// object stopped it before).
    int Stop(int signal);
    /// Sends `signal` and returns at once; nothing when the process has ended.
    void Signal(int signal) const;
    /// Whether the process still runs. Once it is seen ended, its status is kept for `Stop`.
    bool Running() const;
    [[nodiscard]] pid_t Id() const { return pid_; }

private:
    mutable pid_t pid_ = 0;
    mutable int endStatus_ = 0;
};

} // namespace kittest
