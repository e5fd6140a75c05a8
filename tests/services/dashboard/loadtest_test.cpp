#include "tests/backend/server_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

/// Runs `argv` and waits for it to end, with what it wrote on either output.
ToolRun RunTool(std::vector<std::string> argv) {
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
    return RunTool(std::move(argv));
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

/// A loopback port that was free a moment ago, for a server that the load test starts itself.
std::uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

/// The load test starts the server from the command line given to it. A round of 1,200 players finishes every
/// objective without a failed call; a smaller one, with the server killed and started again halfway through the
/// grants, loses no acknowledged grant and brings every player back.
TEST(LoadTestAgainstTheServer, ARoundOf1200PlayersAndOneWithARestartFinishEveryObjective) {
    backendtest::TempDir data;
    backendtest::ServerProcess keyMaker(data.Path() / "server");
    const fs::path keyFile = data.Path() / "server.key";
    std::ofstream(keyFile) << keyMaker.ServerKey() << "\n";
    keyMaker.Stop(SIGTERM);

    struct Round {
        int players;
        bool restart;
    };
    for (const Round round : {Round{1200, false}, Round{120, true}}) {
        const std::uint16_t port = FreePort();
        // Every player logs in from this one address, far past what the bounds of an honest address allow.
        const std::string command = std::string(SKIRLANE_SERVER_BINARY) + " --data " +
                                    (data.Path() / "server").string() + " --port " + std::to_string(port) +
                                    " --logins-per-minute 0 --logins-per-connection 0 --accounts-per-hour 0";
        std::vector<std::string> argv = {SKIRLANE_LOADTEST_BINARY,
                                         "--server",
                                         "127.0.0.1:" + std::to_string(port),
                                         "--server-key-file",
                                         keyFile.string(),
                                         "--timeout",
                                         "120",
                                         "--connections",
                                         std::to_string(round.players),
                                         "--server-command",
                                         command};
        if (round.restart) argv.emplace_back("--restart");
        const ToolRun run = RunTool(argv);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("All objectives finished; 0 calls failed"), std::string::npos) << run.output;
        for (const char* objective : {"ConnectAll", "GiveMedals", "CollectRookie", "Matchmaking"})
            EXPECT_NE(run.output.find(std::string("Objective completed: ") + objective), std::string::npos)
                << run.output;
        if (!round.restart) continue;
        EXPECT_NE(run.output.find("Back after the restart: all 120 players"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Grants acknowledged before the kill and missing after it: 0;"), std::string::npos)
            << run.output;
    }
}

} // namespace
