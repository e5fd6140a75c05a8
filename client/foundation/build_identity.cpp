/*
 * Supplies the build id in two ways: GetBuildId reads it from a text resource and caches it in a
 * static, while Compute asks git for the current revision. Compute relies on Run, which starts a
 * child process, gathers both of its output streams through pipes and then waits for its exit
 * code.
 */
#include "client/foundation/build_identity.h"

#include "platform/engine/platform/resources.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace client {

std::optional<std::string> BuildId::gotten_;

std::string BuildId::GetBuildId() {
    // If LoadText throws, gotten_ stays empty and the next call tries again.
    if (!gotten_) gotten_ = engine::Resources().LoadText(resourcePath);
    return *gotten_;
}

std::string BuildId::Compute() {
    std::string output;
    std::string errors;
    if (Run(GitPath(), {"rev-parse", "HEAD"}, output, errors) != 0)
        throw std::runtime_error("Process returned nonzero. stderr was " + errors);
    const auto first = output.find_first_not_of(" \t\r\n");
    const auto last = output.find_last_not_of(" \t\r\n");
    // Output of only white space has no first character to keep and gives an empty id. For "
    // ab12\n" the bounds are 1 and 4, so 4 characters remain.
    const std::string trimmed = first == std::string::npos ? "" : output.substr(first, last - first + 1);
    return trimmed.substr(0, 8);
}

int BuildId::Run(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                 std::string& errors) {
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0) throw std::runtime_error("Cannot run " + program);
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        throw std::runtime_error("Cannot run " + program);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    // By convention the first argument is the program's own name, and the list must end in a null
    // pointer. The entries borrow the callers' strings, which outlive the spawn call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copies of the write ends; otherwise the reads below would not see
    // end of file after the child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error("Cannot run " + program);
    }
    // Both pipes are watched together. Draining one first could hang: the child may block on the
    // other once that pipe is full.
    std::array<pollfd, 2> streams{pollfd{outPipe[0], POLLIN, 0}, pollfd{errPipe[0], POLLIN, 0}};
    std::string* targets[] = {&output, &errors};
    int open = 2;
    while (open > 0) {
        if (poll(streams.data(), streams.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < streams.size(); ++i) {
            // A closed stream is marked with -1, which poll skips.
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t count = read(streams[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
    }
    // Closes what is left when poll failed before both streams ended.
    for (auto& stream : streams)
        if (stream.fd >= 0) close(stream.fd);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports 128 plus its number, as shells do: signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int BuildId::Run(const std::string& program, const std::vector<std::string>& arguments) {
    std::string output;
    std::string errors;
    return Run(program, arguments, output, errors);
}

} // namespace client
