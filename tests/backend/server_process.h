#pragma once

#include "client/backend/backend_connection.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "tests/kit/temp_folder.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backendtest {

/// A fresh folder under the system's temporary folder, removed afterwards.
using TempDir = kittest::TempFolder;

/// The real server program on loopback, started on a free port (or a given one, to come back where it was)
/// and stopped, or killed, by the test. What it prints goes to "server.log" in its data folder.
class ServerProcess {
public:
    /// `options` go on the server's command line after the folder and the port.
    explicit ServerProcess(const std::filesystem::path& dataDir, std::uint16_t port = 0,
                           const std::vector<std::string>& options = {});
    ~ServerProcess() { Stop(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t Port() const { return port_; }
    /// The UDP port of the server's input relay.
    std::uint16_t RelayPort() const { return relayPort_; }
    /// The key game clients present, from the data folder.
    std::string ServerKey() const;
    void Stop(int signal);
    /// Runs a sub-command of the server program on the same data folder; gives its exit code.
    int Command(const std::string& arguments) const;

private:
    std::filesystem::path dataDir_;
    pid_t pid_ = 0;
    std::uint16_t port_ = 0;
    std::uint16_t relayPort_ = 0;
    /// Copies the server's output to its log until the server has gone.
    std::thread drain_;
};

/// Stands where a stopped server was: it takes every connection on the server's loopback port and closes it at
/// once, so that each attempt of a client is counted. It stops with the object.
class CountingListener {
public:
    explicit CountingListener(std::uint16_t port);
    ~CountingListener();
    CountingListener(const CountingListener&) = delete;
    CountingListener& operator=(const CountingListener&) = delete;

    int Accepted() const { return accepted_; }

private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

/// Runs frames of `world` until `done` holds; false when ten seconds of real time passed first.
bool Pump(engine::World& world, const std::function<bool()>& done,
          std::chrono::milliseconds limit = std::chrono::seconds(10));

/// Waits for `task` by running frames, and gives its result (rethrowing its error).
template <class T>
T Await(engine::World& world, const engine::Task<T>& task) {
    if (!Pump(world, [&] { return task.Done(); })) throw std::runtime_error("The task did not finish in time");
    return task.Result();
}

/// Every log line written while it lives, from any thread (the socket's lines come from its own).
struct LogLines {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    kit::Subscription subscription =
        engine::Logger::MessageLogged().Subscribe([this](const engine::LogMessage& message) {
            std::scoped_lock lock(mutex);
            lines.push_back(message.text);
        });
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    std::vector<std::string> Lines() const {
        std::scoped_lock lock(mutex);
        return lines;
    }
};

/// A world with a main-thread queue, its preferences in memory and the region saved.
std::unique_ptr<engine::World> MakeWorld(const std::string& deviceId = "device-under-test-0001");

/// A connection of its own to the server, as the facade builds one.
std::unique_ptr<client::BackendConnection> Connect(const ServerProcess& server, const std::string& deviceId,
                                                   client::BackendConnection::Handlers handlers = {},
                                                   client::BackendConnection::Surroundings surroundings = {});

/// Logs the connection in and runs update steps until it is initialized.
void BringUp(engine::World& world, client::BackendConnection& connection);

} // namespace backendtest
