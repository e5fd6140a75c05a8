#include "tests/kit/child_process.h"

#include <fcntl.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kittest {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& display,
                           const std::filesystem::path& log, int keepFd, unsigned openFiles) {
    // Everything the child needs is made before the fork: the test process has threads, so between fork and exec
    // the child may only make calls that take no lock (no allocation, no setenv).
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (display.empty() || std::string_view(*entry).substr(0, 8) != "DISPLAY=") environment.emplace_back(*entry);
    if (!display.empty()) environment.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string logPath = log.string();
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ != 0) return;
    // A test that dies on the way takes what it started with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    if (openFiles != 0) {
        const rlimit limit{openFiles, openFiles};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
    }
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

int ChildProcess::Stop(int signal) {
    if (!Running()) return endStatus_;
    kill(pid_, signal);
    waitpid(pid_, &endStatus_, 0);
    pid_ = 0;
    return endStatus_;
}

void ChildProcess::Signal(int signal) const {
    if (Running()) kill(pid_, signal);
}

bool ChildProcess::Running() const {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == 0) return true;
    // Reaped here, or not ours to wait for: either way the id is no longer this process's.
    if (ended == pid_) endStatus_ = status;
    pid_ = 0;
    return false;
}

} // namespace kittest
