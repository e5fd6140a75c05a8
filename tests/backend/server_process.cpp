/*
 * Starts the server as a child process and supplies the helpers that drive a world against it. The
 * ServerProcess constructor forks, learns the ports from the first line the server prints, and
 * leaves a thread copying the rest into a log file until the pipe closes. World code advances only
 * when frames are run, so whatever waits goes through Pump. A test usually builds a world with
 * MakeWorld, then a connection with Connect, and waits for it with BringUp.
 */
#include "tests/backend/server_process.h"

#include "client/backend/game_region.h"
#include "client/foundation/main_thread_task_queue.h"
#include "platform/engine/platform/preferences.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace backendtest {

// Returns only after the server has printed its ready line, so the ports are known and clients may
// connect at once. Throws if that line does not come.
ServerProcess::ServerProcess(const std::filesystem::path& dataDir, std::uint16_t port, bool boundLogins)
    : dataDir_(dataDir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    // Built before the fork, so the child allocates nothing and goes straight to exec.
    const std::string portText = std::to_string(port);
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes with the test that started it, however that test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        if (boundLogins)
            execl(SKIRLANE_SERVER_BINARY, SKIRLANE_SERVER_BINARY, "--data", dataDir.c_str(), "--port", portText.c_str(),
                  nullptr);
        else
            execl(SKIRLANE_SERVER_BINARY, SKIRLANE_SERVER_BINARY, "--data", dataDir.c_str(), "--port", portText.c_str(),
                  "--logins-per-connection", "0", "--logins-per-minute", "0", "--accounts-per-hour", "0", nullptr);
        // Reached only if exec failed. _exit skips the parent's exit handlers and buffered output,
        // and the closing pipe ends the parent's read below.
        _exit(127);
    }
    // While the parent kept its copy of the write end, a server that died would not end the read,
    // and both the loop below and the drain thread would hang.
    close(pipeFds[1]);
    std::string line;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    // "skirlane-server ready on ADDRESS:PORT (relay UDP PORT)"
    const auto space = line.find(" (");
    const auto colon = line.rfind(':', space);
    if (line.find("ready on") == std::string::npos || colon == std::string::npos) {
        close(pipeFds[0]);
        throw std::runtime_error("The server did not start: " + line);
    }
    port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
    if (const auto relay = line.find("relay UDP "); relay != std::string::npos)
        relayPort_ = static_cast<std::uint16_t>(std::stoi(line.substr(relay + 10)));
    // The pipe has to be emptied all the time, or the server would block on a full one. Everything
    // is captured by value, so the thread does not touch this object.
    drain_ = std::thread([fd = pipeFds[0], log = dataDir / "server.log", line] {
        std::ofstream out(log, std::ios::app);
        out << line << '\n' << std::flush;
        char chunk[4096];
        for (ssize_t got = 0; (got = read(fd, chunk, sizeof chunk)) > 0;) out.write(chunk, got).flush();
        close(fd);
    });
}

std::string ServerProcess::ServerKey() const {
    std::ifstream file(dataDir_ / "server.key");
    std::string key;
    std::getline(file, key);
    return key;
}

// May be called again: pid_ is 0 by then, and kill with 0 would signal the test's own process
// group. The join comes last because the thread ends only once the server's end of the pipe is
// closed.
void ServerProcess::Stop(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    if (drain_.joinable()) drain_.join();
}

// Runs the server binary once on the same data directory and returns its exit code. The command
// goes through the shell, which splits it at spaces.
int ServerProcess::Command(const std::string& arguments) const {
    const std::string command =
        std::string(SKIRLANE_SERVER_BINARY) + " --data " + dataDir_.string() + " " + arguments + " > /dev/null";
    return WEXITSTATUS(std::system(command.c_str()));
}

// The condition is tested before the first frame, so one that already holds costs none. The limit
// is real time, while each frame advances the world by 0.02 seconds.
bool Pump(engine::World& world, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.RunFrame(0.02f);
        std::this_thread::yield();
    }
    return true;
}

bool LogLines::Contains(std::string_view text) const {
    return Count(text) > 0;
}

std::size_t LogLines::Count(std::string_view text) const {
    // Lines may be added from other threads. Contains relies on this lock and takes none itself.
    std::scoped_lock lock(mutex);
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != line.npos; }));
}

std::unique_ptr<engine::World> MakeWorld(const std::string& deviceId) {
    engine::Environment environment;
    environment.deviceId = deviceId;
    // A fixed seed makes the world's random choices repeatable.
    environment.seed = 7;
    auto world = std::make_unique<engine::World>(environment);
    world->CreateObject("Queue").AddComponent<client::MainThreadTaskQueue>();
    // Comes after the world is built, because the region is kept in the world's preferences.
    client::GameRegion::SaveToPreferences(client::GameRegion::Tag::US);
    return world;
}

std::unique_ptr<client::BackendConnection> Connect(const ServerProcess& server, const std::string& deviceId,
                                                   client::BackendConnection::Handlers handlers,
                                                   client::BackendConnection::Surroundings surroundings) {
    // Only builds the connection; BringUp logs it in. The device id is captured by value because
    // the function can be called after this one has returned.
    return std::make_unique<client::BackendConnection>(
        "127.0.0.1", server.Port(), false, [deviceId] { return deviceId; }, nullptr, nullptr, server.ServerKey(),
        std::move(handlers), std::move(surroundings));
}

void BringUp(engine::World& world, client::BackendConnection& connection) {
    // Kept outside the lambda so that one Update runs at a time: the next starts only when the
    // last is done.
    engine::Task<> step;
    const bool up = Pump(world, [&] {
        if (connection.Initialized()) return true;
        if (!step.Valid() || step.Done()) step = connection.Update();
        return false;
    });
    ASSERT_TRUE(up) << "The connection did not come up: " << connection.GetLoginError().value_or("");
    // The last Update can still be running when the connection reports itself initialized, so it
    // is allowed to finish.
    if (step.Valid()) Pump(world, [&] { return step.Done(); });
}

} // namespace backendtest
