#include "tests/backend/server_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

/// The load-test program against `server` with `extra` arguments; waits for it to end.
ToolRun RunLoadTest(const backendtest::ServerProcess& server, const fs::path& keyFile,
                    const std::vector<std::string>& extra) {
    std::vector<std::string> argv = {SKIRLANE_LOADTEST_BINARY,
                                     "--server",
                                     "127.0.0.1:" + std::to_string(server.Port()),
                                     "--server-key-file",
                                     keyFile.string(),
                                     "--timeout",
                                     "120"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (auto& arg : argv) args.push_back(arg.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    ToolRun run;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(fds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, buffer + n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The server as the game starts it serves the game's own catalogue, and the tool's default reward is one of it.
TEST(LoadTestAgainstTheServer, DefaultsFinishEveryObjectiveAndAForeignRewardFails) {
    backendtest::TempDir data;
    backendtest::ServerProcess server(data.Path() / "server");
    const fs::path keyFile = data.Path() / "server.key";
    std::ofstream(keyFile) << server.ServerKey() << "\n";

    const ToolRun defaults = RunLoadTest(server, keyFile, {"--connections", "6"});
    EXPECT_EQ(defaults.exitCode, 0) << defaults.output;
    EXPECT_NE(defaults.output.find("All objectives finished; 0 calls failed"), std::string::npos) << defaults.output;

    const ToolRun foreign = RunLoadTest(
        server, keyFile, {"--connections", "6", "--reward", "reward_rookie", "--reward-item", "rookie_box"});
    EXPECT_NE(foreign.exitCode, 0) << foreign.output;
    EXPECT_NE(foreign.output.find("All objectives finished; 6 calls failed"), std::string::npos) << foreign.output;

    const ToolRun halfNamed = RunLoadTest(server, keyFile, {"--reward", "road_01_yssolin"});
    EXPECT_NE(halfNamed.exitCode, 0);
    EXPECT_NE(halfNamed.output.find("--reward needs --reward-item"), std::string::npos) << halfNamed.output;
}

} // namespace
