#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace engine {

/// Measures once, in the background, how long a host takes to answer: the time a TCP connection to `port`
/// takes to be accepted or refused. Poll `IsDone` once per frame; the destructor waits for the measurement,
/// which never takes longer than the time-out.
class Ping {
public:
    /// Starts at once; `address` is a numeric IPv4 or IPv6 address.
    explicit Ping(std::string address, int port = 443,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    bool IsDone() const { return done_; }
    /// Milliseconds (at least 1) once answered; -1 while running and when nothing answered.
    int Time() const { return time_; }

private:
    void Measure(const std::string& address, int port, std::chrono::milliseconds timeout);

    std::atomic<bool> done_ = false;
    std::atomic<int> time_ = -1;
    std::thread worker_;
};

} // namespace engine
